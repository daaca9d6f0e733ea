#pragma once
// PresetInfo: the PRESET_INFO (0x1041) reply, exactly 32 bytes: which
// optional preset fields a device honours and the ranges its preset times
// may take. Times are tenths of a second.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::rdm::pid::e1_37_1 {

// The shortest and longest time a device accepts; 4 bytes, min then max.
struct TimeRange {
  std::uint16_t min = 0;
  std::uint16_t max = 0;

  friend bool operator==(const TimeRange&, const TimeRange&) = default;
};

struct PresetInfo {
  bool level_field = false;            // PRESET_PLAYBACK's level field works
  bool sequence = false;               // PRESET_PLAYBACK ALL plays in sequence
  bool split_times = false;            // separate up and down fade times
  bool fail_infinite_delay = false;    // DMX_FAIL_MODE takes an infinite delay
  bool fail_infinite_hold = false;     // DMX_FAIL_MODE takes an infinite hold
  bool startup_infinite_hold = false;  // DMX_STARTUP_MODE takes an infinite hold
  std::uint16_t max_scene = 0;
  // A range is absent when both ends are 0xFFFF on the wire: the device does
  // not implement that message. One end at 0xFFFF is kept as 65535.
  std::optional<TimeRange> fade{};
  std::optional<TimeRange> wait{};
  std::optional<TimeRange> fail_delay{};
  std::optional<TimeRange> fail_hold{};
  std::optional<TimeRange> startup_delay{};
  std::optional<TimeRange> startup_hold{};

  static constexpr std::size_t kSize = 32;

  // WrongLength (32) unless exactly 32 bytes. Flags read true from any nonzero byte.
  static Result<PresetInfo, ParamError> decode(std::span<const std::uint8_t> data);
  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const PresetInfo&, const PresetInfo&) = default;
};

// JSON forms: TimeRange as {"min", "max"}; PresetInfo as an object with all
// thirteen members, an absent range written as null and read back from null
// or a missing member. Both also read from arrays of their members in order.
const ::veltrix::json::Codec& json_codec(const TimeRange*);
const ::veltrix::json::Codec& json_codec(const PresetInfo*);

}  // namespace veltrix::rdm::pid::e1_37_1
