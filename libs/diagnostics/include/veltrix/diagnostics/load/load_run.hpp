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
#include "veltrix/diagnostics/captures/captures.hpp"
#include "veltrix/diagnostics/load/load_error.hpp"
#include "veltrix/diagnostics/load/load_report.hpp"
#include "veltrix/diagnostics/load/load_request.hpp"
#include "veltrix/diagnostics/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/diagnostics/quirks/profile_library.hpp"
#include "veltrix/diagnostics/running/marker.hpp"
#include "veltrix/diagnostics/text/locale.hpp"
#include "veltrix/rdm/cancel_flags.hpp"
#include "veltrix/rdm/controller.hpp"

namespace veltrix::diagnostics::load {

// The longest single sleep of the run's waits.
inline constexpr std::chrono::milliseconds kStopSlice{50};

struct LoadStops {
  rdm::CancelFlag closing;             // the application is closing
  rdm::CancelFlag stop;                // the technician pressed Stop
  std::function<bool()> call_cancelled;  // the assistant's call was cancelled

  bool any() const;
};

// The report (filed when a store is given; "load-not-saved" last among its
// problems when filing fails), or why no load ran. Once output went up the
// run always ends in a report.
Result<LoadReport, LoadError> load_run(rdm::Controller& controller, const LoadStops& stops,
                                       const std::optional<captures::Captures>& store,
                                       const manufacturer_pids::ManufacturerPids& manufacturer_pids,
                                       const quirks::ProfileLibrary& library,
                                       const text::Locale& locale, const LoadRequest& request,
                                       const running::Marking* marking = nullptr);

}  // namespace veltrix::diagnostics::load
