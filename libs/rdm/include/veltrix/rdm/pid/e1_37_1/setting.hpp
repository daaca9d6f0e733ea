#pragma once
// e1_37_1::Setting: the 2-byte reply of CURVE (0x0343), OUTPUT_RESPONSE_TIME
// (0x0345) and MODULATION_FREQUENCY (0x0347): the setting in force and how
// many there are. Not the line plan's setting.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::rdm::pid::e1_37_1 {

struct Setting {
  std::uint8_t current = 0;
  std::uint8_t count = 0;

  static constexpr std::size_t kSize = 2;

  static Result<Setting, ParamError> decode(std::span<const std::uint8_t> data);
  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const Setting&, const Setting&) = default;
};

}  // namespace veltrix::rdm::pid::e1_37_1
