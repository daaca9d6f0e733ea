#pragma once
// rebuilt_summary: the summary of a monitor journal that ends without one
// (its process was killed), from what the journal holds and the unit's filed
// load runs. Pure; the caller reads the journal and the loads.
//
//   * status standing at the end: the baseline's entries not cleared, then
//     every sample's entries through track_status, in journal order;
//   * sensors were read unless some sample answered and no answering sample
//     carried a sensor reading;
//   * loads: sorted by `ended_ms`, then `started_ms` (stable), neighbours
//     equal in both kept once, then those whose `started_ms` lies from the
//     baseline's time to the last sample's (both included); loads of
//     another unit are passed over.

#include <span>

#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/tasks/poll/event.hpp"
#include "veltrix/tasks/poll/sample.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"

namespace veltrix::tasks::monitor {

SessionSummary rebuilt_summary(const findings::snapshot::DiagnosticSnapshot& baseline,
                               std::span<const poll::LeanSample> samples, std::span<const poll::Event> events,
                               std::vector<load::LoadReport> filed_loads);

}  // namespace veltrix::tasks::monitor
