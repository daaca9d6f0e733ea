#pragma once
// The requests of a watch: one unit (WatchRequest) or a whole line
// (LineWatchRequest), for how long and how often.

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/tasks/chosen/chosen.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::watch {

struct WatchRequest {
  std::optional<rdm::Uid> uid;  // absent: the bench chooses
  std::uint32_t seconds = 60;
  std::uint32_t interval_ms = 1000;
  // The bench's marks; never read from JSON (empty: every unit chosen).
  chosen::Chosen chosen;

  // `seconds` clamped to 1..600 s; `interval_ms` to 100 ms..duration().
  std::chrono::milliseconds duration() const;
  std::chrono::milliseconds interval() const;

  friend bool operator==(const WatchRequest&, const WatchRequest&) = default;
};

struct LineWatchRequest {
  std::vector<rdm::Uid> uids;  // empty: every chosen unit discovery finds
  std::uint32_t seconds = 60;
  std::uint32_t interval_ms = 1000;
  bool sensors = false;  // read every unit's sensors in every round too
  chosen::Chosen chosen;  // as in WatchRequest

  std::chrono::milliseconds duration() const;
  std::chrono::milliseconds interval() const;

  friend bool operator==(const LineWatchRequest&, const LineWatchRequest&) = default;
};

// JSON: every key may be left out and takes the default above; unknown keys
// are skipped, a key given twice is refused; null is none for `uid` only.
const json::Codec& json_codec(const WatchRequest*);
const json::Codec& json_codec(const LineWatchRequest*);

}  // namespace veltrix::tasks::watch
