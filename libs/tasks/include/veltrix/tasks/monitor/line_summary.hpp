#pragma once
// LineSummary: what a whole-line watch saw: its span and rounds, each unit's
// session summary, the line's events, the units silent at its end and the
// worst severity. A plain record: views and states that show or keep a
// summary include this, not the line session that makes it.

#include <cstdint>
#include <vector>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"
#include "veltrix/tasks/poll/event.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::monitor {

struct LineSummary {
  std::uint64_t started_ms = 0;   // the earliest of the units'
  std::uint64_t ended_ms = 0;     // the latest of the units'
  std::uint64_t duration_ms = 0;  // ended - started, at least 0
  std::uint64_t polls = 0;        // the line's rounds
  std::vector<SessionSummary> fixtures;
  std::vector<poll::LineEvent> events;
  std::vector<rdm::Uid> silent_now;
  findings::assess::Severity worst = findings::assess::Severity::Ok;

  friend bool operator==(const LineSummary&, const LineSummary&) = default;
};

// JSON: all eight members always written and required on reading.
const json::Codec& json_codec(const LineSummary*);

}  // namespace veltrix::tasks::monitor
