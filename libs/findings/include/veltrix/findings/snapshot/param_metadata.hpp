#pragma once
// ParamMetadata: a manufacturer parameter's E1.37-5 description as read: the
// manufacturer's name and notes, the resources it points at, the GET
// response laid out field by field (with the current value where it was
// read), the bytes it did not account for, and the fields a SET takes.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/rdm/pid/metadata/decoded.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::snapshot {

struct ParamMetadata {
  std::optional<std::string> name;
  std::optional<std::string> notes;
  std::vector<std::string> resources;  // URLs, recorded and never fetched
  std::vector<rdm::pid::metadata::DecodedField> fields;
  std::size_t leftover = 0;  // value bytes the description left unread
  std::vector<rdm::pid::metadata::DecodedField> set_fields;

  friend bool operator==(const ParamMetadata&, const ParamMetadata&) = default;
};

// JSON form: all six keys always written; `leftover` is a "usize".
const json::Codec& json_codec(const ParamMetadata*);

}  // namespace veltrix::findings::snapshot
