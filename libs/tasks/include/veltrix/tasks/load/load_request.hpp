#pragma once
// LoadRequest: what a caller asks of a load test.

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/tasks/chosen/chosen.hpp"
#include "veltrix/tasks/load/level_pair.hpp"
#include "veltrix/tasks/neighbours/neighbours.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::load {

struct LoadRequest {
  // The unit to drive, for callers that pick it themselves; a monitor
  // session's load always drives the session's own unit.
  std::optional<rdm::Uid> uid;
  std::uint8_t level = 255;        // every slot not given a level of its own
  std::vector<LevelPair> slots;    // channels held at a level of their own
  std::uint32_t seconds = 120;     // how long to hold, see duration()
  std::uint32_t interval_ms = 1000;  // how often to re-read while driven, see interval()
  bool full_frame = false;         // send all 512 slots

  // Filled by callers, never read from JSON: the line's other units when the
  // caller has read them already (absent: the start of the load reads them),
  // and the units chosen on this bench (only those are asked where they sit).
  std::optional<neighbours::Neighbours> neighbours;
  chosen::Chosen chosen;

  // `seconds` clamped to 1..600 s.
  std::chrono::milliseconds duration() const;
  // `interval_ms` raised to at least 100 ms, then at most duration().
  std::chrono::milliseconds interval() const;

  friend bool operator==(const LoadRequest&, const LoadRequest&) = default;
};

// JSON, read only (the application, the forwarded line and the assistant
// tools send it): every member may be left out and takes the default above;
// unknown keys are skipped, a key given twice is refused.
const json::Codec& json_codec(const LoadRequest*);

}  // namespace veltrix::tasks::load
