#pragma once
// The line scan: discover a line, read a fresh report of every unit that
// should be read within a 30-minute allowance, save them, say what is wrong
// between them and, for a unit that came in with a complaint, what in its
// report explains it. Which units are read follows the request: what is new
// to this bench by default, every chosen unit (`all`), or one named unit.
// Every unit not read is listed with the reason.
//
//   scan::ScanLine line{&store, chosen, models, tables, locale, stop};
//   auto report = scan::scan_within(controller, line, request);
//   if (!report) say(report.error().message());   // discovery failed
//
// Runs on the caller's thread and holds the controller throughout. `stop` may
// be raised from another thread: it is read before each unit and, being one of
// the controller's cancellation flags while the scan runs, ends the unit being
// read. The allowance and each unit's budget run on the controller's clock.

#include <chrono>
#include <optional>
#include <string_view>

#include "veltrix/core/result.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/tasks/chosen/chosen.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/tasks/scan/scan_report.hpp"
#include "veltrix/tasks/scan/scan_request.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/cancel_flags.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/rdm_error.hpp"

namespace veltrix::tasks::scan {

// The whole scan's time allowance, and the minutes its skip sentence names.
inline constexpr std::chrono::seconds kAllowance{1800};
inline constexpr int kAllowanceMinutes = 30;
// The most one unit's read is given.
inline constexpr std::chrono::seconds kUnitBudget{300};

// What the line holds that a scan uses; all borrowed for the call.
struct ScanLine {
  const stores::captures::Captures* captures = nullptr;  // none: nothing saved, every unit new
  const chosen::Chosen& chosen;
  const knowledge::quirks::ProfileLibrary& models;
  const findings::manufacturer_pids::ManufacturerPids& tables;
  const text::Locale& locale;
  rdm::CancelFlag stop;  // may be null
};

// The scan. Only a failed discovery fails it; every other trouble is a
// skipped or failed unit, or a problem inside the report. The controller's
// deadline, out-of-time flag and cancellation flags come back as they were.
Result<ScanReport, rdm::RdmError> scan_within(rdm::Controller& controller, const ScanLine& line,
                                              const ScanRequest& request);

// The entry of a unit not read: message `id` with the argument `uid` (its
// text), rendered in `locale`.
SkippedFixture skip(const rdm::Uid& uid, std::optional<rdm::PortAddress> universe,
                    std::string_view id, const text::Locale& locale);

}  // namespace veltrix::tasks::scan
