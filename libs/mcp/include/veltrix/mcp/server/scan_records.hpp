/*
 * Defines the arguments and answers of the three tools that watch or read the line, and the Issue
 * that the other record headers build on. A handler takes the parameters, runs the line, and
 * scan_result, monitor_result or monitor_line_result turns the line's report into the answer,
 * which is then written as JSON. Both the load and the reading records include this header, so it
 * must not include them in return.
 */
#pragma once
// The records of the line tools `scan`, `monitor` and `monitor_line`: their
// arguments and answers, and the findings, notes and listings inside them.
//
// Each record is declared once with the JSON toolkit (descriptions are the
// texts assistants read in the tool schemas).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/tasks/poll/event.hpp"
#include "veltrix/tasks/poll/round_trip.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"
#include "veltrix/tasks/roster/roster.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/findings/symptom/reading.hpp"
#include "veltrix/findings/symptom/symptom.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::mcp::server {

struct Issue {
  findings::assess::Severity severity{};
  // For a status entry this is the name of its message, or the number when it has none: an unnamed
  // message 0x8001 gives "status-0x8001".
  std::string id;
  std::string text;
};

struct Note {
  std::string uid;
  std::string text;
};

struct LineIssue {
  std::vector<std::string> uids;
  findings::assess::Severity severity{};
  std::string id;
  std::string text;
};

struct ScanParams {
  std::optional<std::string> uid;
  bool all = false;
  std::vector<findings::symptom::Symptom> symptoms;
  std::optional<std::uint16_t> universe;
};

struct MonitorParams {
  std::optional<std::string> uid;
  std::optional<std::uint32_t> seconds;
  std::optional<std::uint32_t> interval_ms;
  std::optional<std::uint16_t> universe;
};

struct MonitorLineParams {
  std::vector<std::string> uids;
  std::optional<std::uint32_t> seconds;
  std::optional<std::uint32_t> interval_ms;
  bool sensors = false;
  std::optional<std::uint16_t> universe;
};

struct ScanListing {
  std::string uid;
  std::optional<std::string> model;
  std::optional<std::string> device_label;
  bool new_to_bench = false;
  findings::assess::Severity rollup{};
  // Drawn from the same report as `snapshot` below, in a short form: findings that are ok are left
  // out here but remain in the snapshot.
  std::vector<Issue> issues;
  std::vector<Issue> active_status;
  std::optional<std::string> desk_mode;
  // Set or empty together with `uri`, as admitted() gives both or neither. An empty pair means the
  // file was not saved or the store does not admit it, so the scan itself may still have
  // succeeded.
  std::optional<std::string> path;
  std::optional<std::string> uri;
  std::vector<findings::symptom::SymptomReading> complaint;
  findings::snapshot::DiagnosticSnapshot snapshot{};
};

struct ScanResult {
  std::string line;
  // Optional, unlike the `worst` of the monitor answers, so that a scan which read no unit need
  // not claim to be ok.
  std::optional<findings::assess::Severity> worst;
  // A UID here need not have an entry in `scanned`, since units can also end up in `skipped` or
  // `failed`.
  std::vector<std::string> discovered;
  std::vector<Issue> unresolved;
  std::vector<ScanListing> scanned;
  std::vector<LineIssue> line_findings;
  std::optional<tasks::roster::Roster> roster;
  std::vector<Note> skipped;
  std::vector<Note> failed;
  std::vector<std::string> problems;
};

struct MonitorResult {
  std::string line;
  std::string uid;
  std::optional<std::string> model;
  std::optional<std::string> device_label;
  findings::assess::Severity baseline_rollup{};
  bool new_to_bench = false;
  findings::assess::Severity worst{};
  std::optional<std::string> path;
  std::optional<std::string> uri;
  tasks::monitor::SessionSummary summary{};
  std::vector<std::string> notes;
  std::vector<std::string> problems;
};

struct WatchedListing {
  std::string uid;
  std::optional<std::string> model;
  std::optional<std::string> device_label;
  findings::assess::Severity baseline_rollup{};
  bool new_to_bench = false;
  findings::assess::Severity worst{};
  std::size_t silent_polls = 0;
  std::size_t late_polls = 0;
  std::size_t missed_polls = 0;
  // Optional because a unit that never answered has no time to report, and a zero would read as an
  // instant answer.
  std::optional<tasks::poll::RoundTrip> round_trip;
  std::optional<std::string> path;
  std::optional<std::string> uri;
};

struct MonitorLineResult {
  std::string line;
  findings::assess::Severity worst{};
  std::vector<std::string> silent_now;
  std::size_t polls = 0;
  // In milliseconds, whereas SessionListing::duration_s is in seconds: 90500 here is 90.5 there.
  std::uint64_t duration_ms = 0;
  // Pairs units with summaries by position and stops at the shorter list. With four watched units
  // and five summaries there are four entries here and five in `summaries`, so the size of one
  // list must not bound an index into the other.
  std::vector<WatchedListing> fixtures;
  std::vector<std::string> failed;
  std::vector<tasks::poll::LineEvent> events;
  std::vector<tasks::monitor::SessionSummary> summaries;
  std::vector<std::string> notes;
  std::vector<std::string> problems;
};

// Issue needs its codec declared here because records of the other two headers nest it as well.
const json::Codec& json_codec(const Issue*);
const json::Codec& json_codec(const Note*);
const json::Codec& json_codec(const LineIssue*);
const json::Codec& json_codec(const ScanParams*);
const json::Codec& json_codec(const MonitorParams*);
const json::Codec& json_codec(const MonitorLineParams*);
const json::Codec& json_codec(const ScanListing*);
const json::Codec& json_codec(const ScanResult*);
const json::Codec& json_codec(const MonitorResult*);
const json::Codec& json_codec(const WatchedListing*);
const json::Codec& json_codec(const MonitorLineResult*);

}  // namespace veltrix::mcp::server
