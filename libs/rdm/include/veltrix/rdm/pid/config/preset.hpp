#pragma once
// Preset scenes: CAPTURE_PRESET (0x1030) and PRESET_PLAYBACK (0x1031), with the
// timing and playback mode types the E1.37-1 preset records share.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::rdm::pid::config {

// Fade and wait times of a preset, each in tenths of a second; 6 bytes on the
// wire in this order.
struct PresetTiming {
  std::uint16_t up_fade = 0;
  std::uint16_t down_fade = 0;
  std::uint16_t wait = 0;

  friend bool operator==(const PresetTiming&, const PresetTiming&) = default;
};

// What preset playback plays: OFF (0x0000) returns to live DMX512 input, ALL
// (0xFFFF) plays the recorded scenes in sequence, anything between is one
// scene number. Written in JSON as a plain number.
struct PresetPlaybackMode {
  std::uint16_t value = 0;

  static constexpr std::uint16_t kOff = 0x0000;
  static constexpr std::uint16_t kAll = 0xFFFF;

  bool is_off() const { return value == kOff; }
  bool is_all() const { return value == kAll; }
  // The scene number, unless OFF or ALL.
  std::optional<std::uint16_t> scene() const {
    if (is_off() || is_all()) return std::nullopt;
    return value;
  }

  friend bool operator==(const PresetPlaybackMode&, const PresetPlaybackMode&) = default;
};

// JSON: a plain number; schema "PresetPlaybackMode" (a u16).
const json::Codec& json_codec(const PresetPlaybackMode*);

// CAPTURE_PRESET: a scene, optionally with its timing; 2 or 8 bytes.
struct CapturePreset {
  std::uint16_t scene = 0;
  std::optional<PresetTiming> timing;

  // Exactly 2 bytes (no timing) or 8; any other length: wrong_length(2, n).
  static Result<CapturePreset, ParamError> decode(std::span<const std::uint8_t> data);
  // The scene, then the three times when the timing is present.
  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const CapturePreset&, const CapturePreset&) = default;
};

// PRESET_PLAYBACK: mode and level, 3 bytes.
struct PresetPlayback {
  PresetPlaybackMode mode;
  std::uint8_t level = 0;

  // Any length but 3: wrong_length(3, n).
  static Result<PresetPlayback, ParamError> decode(std::span<const std::uint8_t> data);
  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const PresetPlayback&, const PresetPlayback&) = default;
};

}  // namespace veltrix::rdm::pid::config
