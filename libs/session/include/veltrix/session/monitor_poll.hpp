#pragma once
// MonitorPoll: one round of the monitor, of one unit or of the whole line,
// as the application is shown it.

#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "veltrix/tasks/load/load_hold.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/tasks/poll/event.hpp"
#include "veltrix/tasks/poll/sample.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::session {

struct MonitorPoll {
  bool cut = false;  // cut short by cancel_poll: no events, no samples
  std::optional<tasks::load::LoadReport> ended_load;  // one unit: a run ended since the last poll
  std::vector<tasks::poll::LineEvent> events;
  std::optional<tasks::load::LoadHold> load;  // one unit: its running load
  std::optional<tasks::poll::LeanSample> sample;  // one unit: its newest sample
  std::vector<std::optional<tasks::poll::LeanSample>> samples;  // per unit, in monitor order
  // A unit's record that stopped being kept this round ("watch-not-saved",
  // "watch-record-gone"): said once, the round it happened.
  std::vector<text::Sentence> problems;
};
// The poll document: keys sorted at every depth, `round_trip_us` left out
// for a unit that did not answer, "problems" only when there are some.
nlohmann::json poll_document(const MonitorPoll& poll);

}  // namespace veltrix::session
