#pragma once
// EnumValue: one named value of an enumerated parameter, as a fixture gave it
// through ENUM_LABEL.

#include <cstdint>
#include <string>

namespace veltrix::json {
class Codec;
}

namespace veltrix::findings::manufacturer_pids {

struct EnumValue {
  std::uint32_t value = 0;
  std::string label;

  friend bool operator==(const EnumValue&, const EnumValue&) = default;
};

// JSON: {"value", "label"}, both required; the label is read back as stored
// prose.
const json::Codec& json_codec(const EnumValue*);

}  // namespace veltrix::findings::manufacturer_pids
