#pragma once
// What a watch found: the units watched (WatchedUnit), of one unit
// (WatchReport) or of a line (LineWatchReport). They cross between the two
// programs over the forwarded-line routes and go to assistants whole.

#include <optional>
#include <string>
#include <vector>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/tasks/monitor/line_summary.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::watch {

struct WatchedUnit {
  rdm::Uid uid;
  std::optional<std::string> model;         // the baseline's model description
  std::optional<std::string> device_label;  // the baseline's device label
  findings::assess::Severity baseline_rollup = findings::assess::Severity::Ok;
  // The store had no snapshot or journal of the unit as the watch began (or
  // the watch ran without a store).
  bool new_to_bench = true;
  std::optional<std::string> saved;  // the unit's journal, when one is written

  friend bool operator==(const WatchedUnit&, const WatchedUnit&) = default;
};

struct WatchReport {
  rdm::Uid uid;
  std::optional<std::string> model;
  std::optional<std::string> device_label;
  findings::assess::Severity baseline_rollup = findings::assess::Severity::Ok;
  bool new_to_bench = true;
  std::optional<std::string> saved;
  monitor::SessionSummary summary;
  std::vector<text::Sentence> notes;     // "watch-attached", "watch-taken-over"
  std::vector<text::Sentence> problems;  // "watch-poll-failed", "watch-not-saved"

  friend bool operator==(const WatchReport&, const WatchReport&) = default;
};

struct LineWatchReport {
  std::vector<WatchedUnit> fixtures;     // in the line session's order
  std::vector<text::Sentence> failed;    // "watch-baseline-failed", one per unit
  monitor::LineSummary summary;
  std::vector<text::Sentence> notes;     // "watch-attached-line", "watch-taken-over"
  std::vector<text::Sentence> problems;

  friend bool operator==(const LineWatchReport&, const LineWatchReport&) = default;
};

// JSON: every member always written in the order above, absent optionals as
// null. Read back, `model`, `device_label` and `saved` may be missing (none)
// and `notes` (empty); every other member is required. No schema of their own.
const json::Codec& json_codec(const WatchedUnit*);
const json::Codec& json_codec(const WatchReport*);
const json::Codec& json_codec(const LineWatchReport*);

}  // namespace veltrix::tasks::watch
