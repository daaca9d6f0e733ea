#pragma once
// The assistant's load run: a whole load test in one blocking call. It
// chooses the unit, reads its baseline, starts the load, polls it at the
// request's interval for the request's duration, ends it, files the report
// and makes sure no frame of its own stays on the line. Three parties may
// stop it: the assistant's call (a predicate), the application closing and
// the technician's Stop (flags, also put on the controller's cancellation
// stack for the run, so an exchange in flight fails as cancelled). While it
// waits it sleeps on the controller's clock at most 50 ms at a time.
//
//   LoadStops stops{closing, technician_stop, [&] { return call.cancelled(); }};
//   auto report = load_run(controller, stops, store, tables, models, locale, request, &marking);

#include <chrono>
#include <functional>
#include <optional>

#include "veltrix/core/result.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/tasks/load/load_error.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/tasks/load/load_request.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/cancel_flags.hpp"
#include "veltrix/rdm/controller.hpp"

namespace veltrix::tasks::monitor {
class MonitorSession;
}

namespace veltrix::tasks::load_test {

// The longest single sleep of the run's waits.
inline constexpr std::chrono::milliseconds kStopSlice{50};

// The hold of a load just started on `session`: unless `poll_stop` answers
// true at once, polls it every `request.interval()` (each poll due one
// interval after the previous due time, waiting on the controller's clock in
// slices of at most kStopSlice while asking `stop`) until the request's
// duration has passed, `stop` answers true while waiting, a poll fails,
// `poll_stop` answers true after a poll or the hold has ended. The load is
// left for the caller to end. True when `poll_stop` ended it.
bool poll_hold(rdm::Controller& controller, monitor::MonitorSession& session,
               const load::LoadRequest& request, const std::function<bool()>& stop,
               const std::function<bool()>& poll_stop);

struct LoadStops {
  rdm::CancelFlag closing;             // the application is closing
  rdm::CancelFlag stop;                // the technician pressed Stop
  std::function<bool()> call_cancelled;  // the assistant's call was cancelled

  bool any() const;
};

// One load test, not filed: the unit chosen (the store, when given, says
// whether it is new to the bench), its monitor session started, the load
// started and held through poll_hold, then ended, and a frame it put up taken
// down however the call ends, a stop test that throws included. A marking
// gives the load a running-task entry for its length, which stays while a
// frame of the load is still held (output::OutputGuard).
struct HeldLoad {
  load::LoadReport report;
  bool poll_stopped = false;  // `poll_stop` ended the hold
};
Result<HeldLoad, load::LoadError> held_load(rdm::Controller& controller,
                                     const std::optional<stores::captures::Captures>& store,
                                     const findings::manufacturer_pids::ManufacturerPids& manufacturer_pids,
                                     const knowledge::quirks::ProfileLibrary& library,
                                     const text::Locale& locale, const load::LoadRequest& request,
                                     const state::running::Marking* marking,
                                     const std::function<bool()>& stop,
                                     const std::function<bool()>& poll_stop);

// The report (filed when a store is given; "load-not-saved" last among its
// problems when filing fails), or why no load ran. Once output went up the
// run always ends in a report.
Result<load::LoadReport, load::LoadError> load_run(rdm::Controller& controller, const LoadStops& stops,
                                       const std::optional<stores::captures::Captures>& store,
                                       const findings::manufacturer_pids::ManufacturerPids& manufacturer_pids,
                                       const knowledge::quirks::ProfileLibrary& library,
                                       const text::Locale& locale, const load::LoadRequest& request,
                                       const state::running::Marking* marking = nullptr);

}  // namespace veltrix::tasks::load_test
