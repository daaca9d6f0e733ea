#pragma once
// A watch of several units of one line at once, in rounds: every unit polled
// once per round, in order, on the request's schedule (schedule.hpp), each
// unit's journal kept in the captures store, one running-task entry per unit
// while it runs, and one summary of the line.
//
//   auto report = watch_line(controller, store, tables, models, locale, request,
//                            marking ? &*marking : nullptr, cancelled);
//
// The units are the request's, as given (refused when any is left alone),
// or the chosen units discovery finds. A unit that answers discovery but not
// its baseline is left out and named in `failed`; only when none starts does
// the watch fail, with the first of those sentences. A round in which a poll
// fails is dropped whole and ends the watch ("watch-poll-failed").

#include <functional>
#include <optional>

#include "veltrix/core/result.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/tasks/watch/choose.hpp"
#include "veltrix/tasks/watch/watch_report.hpp"
#include "veltrix/tasks/watch/watch_request.hpp"
#include "veltrix/rdm/controller.hpp"

namespace veltrix::tasks::watch {

// `cancelled` (may be empty) is asked after every round.
Result<LineWatchReport, WatchError> watch_line(rdm::Controller& controller,
                                               const std::optional<stores::captures::Captures>& store,
                                               const findings::manufacturer_pids::ManufacturerPids& tables,
                                               const knowledge::quirks::ProfileLibrary& models,
                                               const text::Locale& locale,
                                               const LineWatchRequest& request,
                                               const state::running::Marking* marking,
                                               const std::function<bool()>& cancelled);

}  // namespace veltrix::tasks::watch
