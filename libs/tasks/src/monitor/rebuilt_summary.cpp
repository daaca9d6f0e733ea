/*
 * Rebuilds a session's summary from its baseline and the polls, events and load reports on file.
 * It replays the status entries to find which still stand, infers whether sensors were read,
 * narrows the reports to this session, and passes the results to summarise.
 */
#include "veltrix/tasks/monitor/rebuilt_summary.hpp"

#include <algorithm>

#include "veltrix/tasks/monitor/track_status.hpp"

namespace veltrix::tasks::monitor {

using tasks::poll::Event;
using tasks::poll::LeanSample;


SessionSummary rebuilt_summary(const findings::snapshot::DiagnosticSnapshot& baseline,
                               std::span<const LeanSample> samples, std::span<const Event> events,
                               std::vector<load::LoadReport> filed_loads) {
  std::vector<findings::snapshot::StatusEntry> standing;
  for (const findings::snapshot::StatusEntry& entry : baseline.status)
    if (!entry.cleared) standing.push_back(entry);
  for (const LeanSample& sample : samples)
    for (const findings::snapshot::StatusEntry& entry : sample.status) (void)track_status(standing, entry);

  bool any_answered = false;
  bool sensors_polled = false;
  for (const LeanSample& sample : samples) {
    if (!sample.responded) continue;
    any_answered = true;
    sensors_polled = sensors_polled || !sample.sensors.empty();
  }
  // With no answered poll there is no evidence against sensors, so they count as read; answered
  // polls that all lack sensor samples give false.
  const bool sensors_read = !any_answered || sensors_polled;

  const std::uint64_t started = baseline.taken_at_unix_ms;
  const std::uint64_t ended = samples.empty() ? started : samples.back().at_ms;
  // Must come before the duplicates are dropped, because copies are told by their times alone.
  std::erase_if(filed_loads, [&](const load::LoadReport& r) { return r.uid != baseline.uid; });
  std::stable_sort(filed_loads.begin(), filed_loads.end(),
                   [](const load::LoadReport& a, const load::LoadReport& b) {
                     if (a.ended_ms != b.ended_ms) return a.ended_ms < b.ended_ms;
                     return a.started_ms < b.started_ms;
                   });
  // std::unique only compares neighbours, so it depends on the sort above.
  const auto copies = std::unique(filed_loads.begin(), filed_loads.end(),
                                  [](const load::LoadReport& a, const load::LoadReport& b) {
                                    return a.started_ms == b.started_ms && a.ended_ms == b.ended_ms;
                                  });
  filed_loads.erase(copies, filed_loads.end());
  // Both ends are included. Without samples, `ended` equals `started`.
  std::erase_if(filed_loads, [&](const load::LoadReport& r) {
    return r.started_ms < started || r.started_ms > ended;
  });
  return summarise(baseline, sensors_read, samples, events, standing, filed_loads);
}

}  // namespace veltrix::tasks::monitor
