#pragma once
// The description replies of E1.37-1 settings. SettingDescription answers
// CURVE_DESCRIPTION (0x0344), OUTPUT_RESPONSE_TIME_DESCRIPTION (0x0346) and
// LOCK_STATE_DESCRIPTION (0x0642); ModulationFrequencyDescription answers
// MODULATION_FREQUENCY_DESCRIPTION (0x0348). The GET asks with the setting
// number as its one byte.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"

namespace veltrix::rdm::pid::e1_37_1 {

// Wire: setting (u8), then 0 to 32 description bytes.
struct SettingDescription {
  std::uint8_t setting = 0;
  text::Text description;

  // TooShort (1) when empty; TooLong (32, description length) from 34 bytes on.
  static Result<SettingDescription, ParamError> decode(std::span<const std::uint8_t> data);
  // The description goes out as the device's own bytes when the text kept
  // them, otherwise as a label.
  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const SettingDescription&, const SettingDescription&) = default;
};

// Wire: setting (u8), frequency in hertz (u32, 0xFFFFFFFF = none), then 0 to
// 32 description bytes.
struct ModulationFrequencyDescription {
  std::uint8_t setting = 0;
  std::optional<std::uint32_t> frequency{};
  text::Text description;

  // TooShort (5) below 5 bytes; TooLong (32, description length) from 38 on.
  static Result<ModulationFrequencyDescription, ParamError> decode(
      std::span<const std::uint8_t> data);
  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const ModulationFrequencyDescription&,
                         const ModulationFrequencyDescription&) = default;
};

}  // namespace veltrix::rdm::pid::e1_37_1
