#pragma once
// SessionSummary: one monitor session condensed — its span, poll counts,
// probe round trips (whole and outside every load hold), per-sensor
// statistics, the worst severity, its events, the status still standing and
// its load reports. summarise works it out from the session's parts; it is
// pure, so a running session, a stopped one and a journal closed after a
// crash are summarised alike.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/tasks/poll/event.hpp"
#include "veltrix/tasks/poll/round_trip.hpp"
#include "veltrix/tasks/poll/sample.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/findings/snapshot/status_entry.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::tasks::monitor {

// One sensor over a session, the baseline reading included.
struct SensorStats {
  std::uint16_t sub_device = 0;  // 0 for a root sensor
  std::uint8_t number = 0;
  std::string name;  // as the baseline read it
  std::string unit;
  double min = 0;
  double max = 0;
  double avg = 0;
  double last = 0;
  findings::assess::Severity worst = findings::assess::Severity::Ok;
  std::uint64_t samples = 0;  // at least 1

  friend bool operator==(const SensorStats&, const SensorStats&) = default;
};

struct SessionSummary {
  rdm::Uid uid;
  std::uint64_t started_ms = 0;  // Unix ms
  std::uint64_t ended_ms = 0;    // the last poll's, else the start
  std::uint64_t duration_ms = 0;
  std::uint64_t polls = 0;
  std::uint64_t silent_polls = 0;
  std::uint64_t late_polls = 0;
  std::uint64_t missed_polls = 0;
  std::optional<poll::RoundTrip> round_trip;
  std::optional<poll::RoundTrip> round_trip_dark;  // only with a load and a poll
  std::vector<SensorStats> sensors;  // empty when sensors are not watched
  std::vector<poll::Event> events;
  std::vector<findings::snapshot::StatusEntry> active_status;
  findings::assess::Severity worst = findings::assess::Severity::Ok;
  std::vector<load::LoadReport> loads;
  bool ended_by_crash = false;

  friend bool operator==(const SessionSummary&, const SessionSummary&) = default;
};

// The severity an event of this delta's kind stands for in a summary.
findings::assess::Severity severity_of(const poll::Delta& delta);

// The summary of a session from its baseline, whether it watched sensors,
// its polls and events in order, the status standing now and its finished
// loads. Reads no clock; accepts every input.
SessionSummary summarise(const findings::snapshot::DiagnosticSnapshot& baseline, bool watch_sensors,
                         std::span<const poll::LeanSample> polls, std::span<const poll::Event> events,
                         std::span<const findings::snapshot::StatusEntry> active_status,
                         std::span<const load::LoadReport> loads);
// The same where the oldest polls were folded into running figures
// (`folded`) and `polls` are the ones after them: what the same call over
// every poll gives.
struct FoldedPolls;
SessionSummary summarise(const findings::snapshot::DiagnosticSnapshot& baseline, bool watch_sensors,
                         const FoldedPolls& folded, std::span<const poll::LeanSample> polls,
                         std::span<const poll::Event> events,
                         std::span<const findings::snapshot::StatusEntry> active_status,
                         std::span<const load::LoadReport> loads);

// JSON forms. SensorStats: every key written, `sub_device` 0 when missing.
// SessionSummary: round trips left out when absent, `loads` when empty and
// `ended_by_crash` when false; `late_polls` and `missed_polls` read as 0
// when missing.
const json::Codec& json_codec(const SensorStats*);
const json::Codec& json_codec(const SessionSummary*);

}  // namespace veltrix::tasks::monitor
