#pragma once
// CustomDefine: the reply of SENSOR_TYPE_CUSTOM (0x0210) and
// SENSOR_UNIT_CUSTOM (0x0211): a type or unit code and the device's name
// for it. Wire: code (u8), then 0 to 32 label bytes with no terminator.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"

namespace veltrix::rdm::pid::e1_37_5 {

struct CustomDefine {
  std::uint8_t code = 0;
  text::Text label;

  // TooShort (1) when empty; TooLong (32, label length) from 34 bytes on.
  static Result<CustomDefine, ParamError> decode(std::span<const std::uint8_t> data);
  // The code, then the device's own bytes when the label kept them, else
  // the shown text as a label (at most 32 bytes).
  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const CustomDefine&, const CustomDefine&) = default;
};

}  // namespace veltrix::rdm::pid::e1_37_5
