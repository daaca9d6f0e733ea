#pragma once
// NoSignalMode: what a device does without a DMX512 signal, after losing it
// (DMX_FAIL_MODE 0x0141) or at power-up without one (DMX_STARTUP_MODE
// 0x0142). The same 7 bytes for both, GET reply and SET request alike:
// scene (u16), delay (u16), hold (u16), level (u8).

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/config/preset.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::rdm::pid::e1_37_1 {

// A time of 0xFFFF: a delay that never acts, a hold that lasts indefinitely.
// Kept as the plain number.
inline constexpr std::uint16_t kTimeInfinite = 0xFFFF;

struct NoSignalMode {
  config::PresetPlaybackMode scene;  // OFF goes to `level` instead; ALL plays in sequence
  std::uint16_t delay = 0;           // tenths of a second before acting
  std::uint16_t hold = 0;            // tenths of a second the scene plays
  std::uint8_t level = 0;            // 0xFF is full, as recorded

  static constexpr std::size_t kSize = 7;

  // WrongLength (7) unless exactly 7 bytes.
  static Result<NoSignalMode, ParamError> decode(std::span<const std::uint8_t> data);
  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const NoSignalMode&, const NoSignalMode&) = default;
};

// JSON form: an object with "scene" (the playback-mode number), "delay",
// "hold" and "level", always written; also read from an array of the four in
// order. Schema "NoSignalMode".
const ::veltrix::json::Codec& json_codec(const NoSignalMode*);

}  // namespace veltrix::rdm::pid::e1_37_1
