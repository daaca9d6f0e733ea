#pragma once
// A watch of one unit from start to summary, on a line the caller holds for
// the whole call: the unit chosen (choose_fixture), its baseline read, a
// journal kept in the captures store, a running-task entry while it runs,
// polls on the request's schedule (schedule.hpp) and the summary.
//
//   auto report = watch_unit(controller, store, tables, models, locale, request,
//                            marking ? &*marking : nullptr, [&] { return call.cancelled(); });
//   if (!report) return "watching the line: ...";   // see watch_error_text
//
// Trouble once the watch has begun never fails it: a poll that fails ends
// it early ("watch-poll-failed"), a journal that cannot be written is left
// as it is ("watch-not-saved"), and the report still comes back.

#include <functional>
#include <optional>
#include <string>

#include "veltrix/core/result.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/tasks/monitor/monitor_session.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/tasks/watch/choose.hpp"
#include "veltrix/tasks/watch/watch_report.hpp"
#include "veltrix/tasks/watch/watch_request.hpp"
#include "veltrix/rdm/controller.hpp"

namespace veltrix::tasks::watch {

// The request's `chosen` decides which units may be watched. `cancelled`
// (may be empty) is asked after every poll; a true answer ends the watch as
// if its time were up. The baseline's or discovery's RDM error, or a
// refusal of choose_fixture, fails it.
Result<WatchReport, WatchError> watch_unit(rdm::Controller& controller,
                                           const std::optional<stores::captures::Captures>& store,
                                           const findings::manufacturer_pids::ManufacturerPids& tables,
                                           const knowledge::quirks::ProfileLibrary& models,
                                           const text::Locale& locale, const WatchRequest& request,
                                           const state::running::Marking* marking,
                                           const std::function<bool()>& cancelled);

// A watched unit as a report names it, from its session's baseline (`saved`
// left for the caller).
WatchedUnit watched(const monitor::MonitorSession& session, bool new_to_bench);

// A watch's failure as the text an assistant reads: "watching the line: {error}"
// for an RDM error, the refusal's text otherwise.
std::string watch_error_text(const WatchError& error);

}  // namespace veltrix::tasks::watch
