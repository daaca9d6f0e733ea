#pragma once
// PRESET_STATUS (0x1042): the stored times of one scene. The GET asks with
// the scene number (2 bytes); the reply is 9 bytes: scene, timing (up fade,
// down fade, wait), programmed code. The SET is 9 bytes too, its last byte
// being the clear flag.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/config/preset.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::rdm::pid::e1_37_1 {

struct PresetStatus {
  std::uint16_t scene = 0;
  config::PresetTiming timing;
  std::uint8_t programmed = 0;  // the device's programmed code, as received

  static constexpr std::size_t kSize = 9;

  // WrongLength (9) unless exactly 9 bytes. No value inside is refused.
  static Result<PresetStatus, ParamError> decode(std::span<const std::uint8_t> data);
  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const PresetStatus&, const PresetStatus&) = default;
};

// The 6 timing bytes: up fade, down fade, wait.
std::vector<std::uint8_t> encode_preset_timing(const config::PresetTiming& timing);

// The SET request: scene, timing, then 1 to clear the scene or 0 to store
// the times. Clearing sends zero times with the flag set.
std::vector<std::uint8_t> encode_set_preset_status(std::uint16_t scene,
                                                   const config::PresetTiming& timing, bool clear);

// The GET request: the scene asked about.
std::vector<std::uint8_t> encode_preset_status_scene(std::uint16_t scene);

}  // namespace veltrix::rdm::pid::e1_37_1
