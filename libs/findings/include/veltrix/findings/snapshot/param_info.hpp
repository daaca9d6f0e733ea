#pragma once
// ParamInfo: one parameter a unit lists as supported: its number and name
// with the name's source, what the unit says it can do with it, the value a
// GET returned (spaced hex, and as text or a label where the unit describes
// it so), the labels of an enumerated manufacturer parameter and the unit's
// own E1.37-5 description of it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/findings/manufacturer_pids/enum_value.hpp"
#include "veltrix/findings/snapshot/param_metadata.hpp"
#include "veltrix/findings/snapshot/param_name_source.hpp"
#include "veltrix/rdm/pid/packed/pid_support.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::snapshot {

struct ParamInfo {
  std::uint16_t pid = 0;
  std::optional<std::string> name;
  ParamNameSource name_source = ParamNameSource::Unknown;
  bool manufacturer_specific = false;  // 0x8000 to 0xFFDF
  std::optional<std::string> data_type;
  std::optional<bool> settable;
  std::optional<rdm::pid::packed::PidSupport> support;  // enhanced list only
  std::optional<std::string> value_hex;   // "00 0A FF"; "" for an empty reply
  std::optional<std::string> value_text;  // a string parameter's printable text
  std::vector<manufacturer_pids::EnumValue> enum_labels;
  std::optional<std::string> value_label;  // the current value's label
  std::optional<std::uint16_t> metadata_version;
  std::optional<std::string> metadata_json;  // the description as served
  std::optional<ParamMetadata> metadata;     // metadata_json read

  friend bool operator==(const ParamInfo&, const ParamInfo&) = default;
};

// JSON form: `value_text` left out when absent, every other key always
// written (null when absent); `metadata_json` is a JSON string.
const json::Codec& json_codec(const ParamInfo*);

}  // namespace veltrix::findings::snapshot
