#pragma once
// The pieces of line polling that the technician's monitor, an assistant's
// watch and the load timer share: one round of a line session under the
// controller lock with its journals written after, the watched units of a
// report, and the ending of due load runs.
//
//   std::lock_guard writers(core.writers_lock);       // monitor is held already
//   auto round = poll_line(core, {core.released, core.poll_cancel}, *core.monitor,
//                          core.writers.journals, locale, problems);

#include <initializer_list>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/tasks/monitor/session_journal.hpp"
#include "veltrix/tasks/monitor/line_session.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/tasks/watch/watch_report.hpp"
#include "veltrix/rdm/cancel_flags.hpp"
#include "veltrix/rdm/rdm_error.hpp"
#include "veltrix/session/session_core.hpp"

namespace veltrix::session {

using Journals = std::vector<std::optional<tasks::monitor::SessionWriter>>;

// One round: under the controller lock, with `flags` on its cancellation
// stack, every unit polled in order. The first unit whose poll fails ends the
// round with that error; the line session's rounds and events stay as they
// were. Otherwise the round is counted and its events kept, then written to
// the journals (a journal that fails, or whose file went away, is said on
// standard error and added to `problems`). The round's events, unit in front.
Result<std::vector<tasks::poll::LineEvent>, rdm::RdmError> poll_line(
    SessionCore& core, std::initializer_list<rdm::CancelFlag> flags,
    tasks::monitor::LineSession& line, Journals& journals, const text::Locale& locale,
    std::vector<text::Sentence>& problems);

// One entry per baseline, the i-th journal path to the i-th unit; new to the
// bench without a store, else when the store has not seen the unit.
std::vector<tasks::watch::WatchedUnit> watched_units(
    std::span<const findings::snapshot::DiagnosticSnapshot* const> baselines,
    std::span<const std::optional<std::string>> paths,
    const std::optional<stores::captures::Captures>& store);

// Ends every running load of the line under the controller lock, then files each
// unit's ended runs in its journal ("veltrix: could not file the load run of
// {uid}: {error}" on standard error when that fails).
void end_loads(tasks::monitor::LineSession& line, SessionCore& core, Journals& journals,
               const text::Locale& locale);

// Drops the load runs' running-task marker once no unit is under load; a
// load whose output could not be ended leaves it in the marker, for recovery.
void unmark_ended_load(const tasks::monitor::LineSession& line, std::mutex& lock,
                       std::optional<state::running::TaskGuard>& task);

}  // namespace veltrix::session
