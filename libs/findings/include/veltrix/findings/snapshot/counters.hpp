#pragma once
// Counters: a unit's E1.20 lifetime counters as one reading found them, with
// the manufacturer's lifetime totals and the answers to counter parameters
// the unit does not list (kept apart so nothing reads them as measurements).

#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/findings/snapshot/counter_total.hpp"
#include "veltrix/findings/assess/unlisted_counter.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::snapshot {

struct Supported;

struct Counters {
  std::optional<std::uint32_t> device_hours;   // DEVICE_HOURS
  std::optional<std::uint32_t> lamp_hours;     // LAMP_HOURS
  std::optional<std::uint32_t> lamp_strikes;   // LAMP_STRIKES
  std::optional<std::uint32_t> power_cycles;   // DEVICE_POWER_CYCLES
  std::optional<text::Sentence> lamp_state;    // LAMP_STATE in words
  std::vector<CounterTotal> totals;
  // None when nothing was set aside; a list read back keeps its presence,
  // so an empty one stays apart from none.
  std::optional<std::vector<assess::UnlistedCounter>> unlisted;

  // Moves every answered counter the unit does not list (neither in its
  // plain list nor as an enhanced entry) from its field to `unlisted`, in the
  // order DEVICE_HOURS, LAMP_HOURS, LAMP_STRIKES, DEVICE_POWER_CYCLES,
  // LAMP_STATE (take_snapshot.cpp); `unlisted` stays none when none is moved.
  void set_aside_unlisted(const Supported& supported);

  friend bool operator==(const Counters&, const Counters&) = default;
};

// JSON form: the five readings always written (null when absent), `totals`
// left out when empty and `unlisted` when none (an empty list is written as
// []); every key may be left out on reading, and `unlisted` read as null.
const json::Codec& json_codec(const Counters*);

}  // namespace veltrix::findings::snapshot
