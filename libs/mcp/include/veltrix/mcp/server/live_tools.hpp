#pragma once
// What the five live tools (`scan`, `monitor`, `monitor_line`, `load`,
// `sweep`) make of the line's reports, and the questions `load` and `sweep`
// put to the technician before a unit is driven or its mode changed. The
// handlers themselves are BenchServer's (live_tools.cpp); these are pure.
//
//   drive_question(request, "the simulator")
//     == "An assistant wants to drive fixture 7FF0:00000010 on the simulator at full for 120 s
//         to read its sensors. It will go bright and hot; output ends when the measurement
//         does. Drive it?"

#include <string>
#include <string_view>

#include "veltrix/knowledge/gdtf/library.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/tasks/load/load_request.hpp"
#include "veltrix/tasks/scan/scan_report.hpp"
#include "veltrix/tasks/sweep/sweep_request.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/tasks/watch/watch_report.hpp"
#include "veltrix/mcp/captures/capture_names.hpp"
#include "veltrix/mcp/server/load_records.hpp"
#include "veltrix/mcp/server/scan_records.hpp"

namespace veltrix::mcp::server {

// The question before a load: the unit (or "a fixture it has not named"), the
// line, the level ("full" at 255), up to eight slots of their own and how many
// more, and the hold as the load runs it (1 to 600 s).
std::string drive_question(const tasks::load::LoadRequest& request, std::string_view line);

// The question before a sweep: the unit, the line, the modes ("every DMX mode
// it has" when none are named) and, for a load check, the level and the
// per-mode hold as each load runs it.
std::string sweep_question(const tasks::sweep::SweepRequest& request, std::string_view line);

// Seconds rounded to one decimal place, half away from zero (12.25 -> 12.3).
double tenths(double seconds);

// The capture name of a saved file and its resource address, both none when
// the file was not saved or the store does not admit it.
struct Admitted {
  std::optional<std::string> path;
  std::optional<std::string> uri;
};
Admitted admitted(const captures::CaptureNames* names, const std::optional<std::string>& saved);

// The tool answers built from the line's reports, every list in the report's
// order. `names` admits saved paths (none: every path and uri is null).
ScanResult scan_result(std::string line, const captures::CaptureNames* names,
                       tasks::scan::ScanReport report,
                       const knowledge::gdtf::GdtfLibrary& gdtf,
                       const text::Locale& locale);
MonitorResult monitor_result(std::string line, const captures::CaptureNames* names,
                             tasks::watch::WatchReport report);
// `fixtures` pairs the watched units with the summaries up to the shorter of
// the two lists; `summaries` keeps every summary.
MonitorLineResult monitor_line_result(std::string line, const captures::CaptureNames* names,
                                      tasks::watch::LineWatchReport report);
LoadResult load_result(std::string line, tasks::load::LoadReport report);

}  // namespace veltrix::mcp::server
