#pragma once
// LoadHold: the load a monitor session is running, from the moment output
// went up until the load ends.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "veltrix/tasks/load/level_pair.hpp"
#include "veltrix/tasks/load/profile_plan.hpp"
#include "veltrix/tasks/load/rested_slot.hpp"
#include "veltrix/tasks/output/hold_report.hpp"
#include "veltrix/findings/snapshot/sensor_reading.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::load {

// A sensor's key: its sub-device (0 for the root) and its number.
using SensorKey = std::pair<std::uint16_t, std::uint8_t>;

struct LoadHold {
  std::uint8_t level = 0;                    // the request's level
  std::vector<LevelPair> slots;              // the request's slots, as given
  std::optional<ProfilePlan> profile_plan;   // the model file's plan, when applied
  std::vector<RestedSlot> rested;            // channels rested at the fixture's default
  std::vector<LevelPair> overrides;          // the caller's slots as the plan applied them
  output::HoldReport hold;                   // what went on the wire
  std::uint64_t started_ms = 0;              // Unix ms just after the hold began
  std::uint64_t ends_ms = 0;                 // started_ms + the duration, saturating
  // Every baseline sensor, root first, then each module's, with its latest
  // reading before output went up.
  std::vector<std::pair<SensorKey, findings::snapshot::SensorReading>> before;
  std::size_t first_sample = 0;  // the session's samples before the hold began
  std::size_t first_event = 0;   // the session's events before the hold began
  std::vector<text::Sentence> notes;
  // The planned end on the monotonic clock; never written.
  std::optional<std::chrono::steady_clock::time_point> due;

  // Time left: the smaller of what is left to `ends_ms` on the wall clock and
  // what is left to `due` (zero once either has passed).
  std::chrono::milliseconds left(std::uint64_t now_unix_ms,
                                 std::chrono::steady_clock::time_point now) const;

  friend bool operator==(const LoadHold&, const LoadHold&) = default;
};

// started_ms + duration in milliseconds, the largest value when it overflows.
std::uint64_t ends_at(std::uint64_t started_ms, std::chrono::milliseconds duration);

// JSON: written only (the application is shown the load in progress), every
// member in the order above, `profile_plan` null when absent; `due` is not
// part of it.
const json::Codec& json_codec(const LoadHold*);

}  // namespace veltrix::tasks::load
