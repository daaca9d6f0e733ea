#pragma once
// Writers: the capture writers of a whole-line monitor run, one monitor
// journal per unit and a running-task marker for each journal opened. A run
// (the technician's monitor or an assistant's watch) opens them with its line
// session and hands them to finish_line when it ends.
//
//   auto writers = store ? open_writers(*store, line.sessions, marking) :
//   Writers::none(line.sessions);
//   ... watch::write_round(line, round, writers.journals, ...) each round ...
//   finish_line(line, std::move(writers));   // summaries written, markers gone

#include <optional>
#include <span>
#include <vector>

#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/tasks/monitor/session_journal.hpp"
#include "veltrix/tasks/monitor/line_session.hpp"
#include "veltrix/state/running/marker.hpp"

namespace veltrix::session {

struct Writers {
  // One slot per unit of the line session, in its order; empty where the
  // unit's journal did not open or the run writes nothing.
  std::vector<std::optional<tasks::monitor::SessionWriter>> journals;
  // One per journal whose running-task marker could be begun.
  std::vector<state::running::TaskGuard> guards;

  // As many empty slots as units, no markers.
  static Writers none(std::span<const tasks::monitor::MonitorSession> sessions);
};

// Each unit's journal from its baseline; one that cannot be opened is said on
// standard error ("veltrix: could not save the session of {uid}: {error}")
// and its slot stays empty. With a marking, each journal opened gets a
// "monitor" marker naming the unit and the journal (one that cannot be begun
// is skipped). Never fails.
Writers open_writers(const stores::captures::Captures& store,
                     std::span<const tasks::monitor::MonitorSession> sessions,
                     const std::optional<state::running::Marking>& marking);

// Writes each open journal's summary and closes it ("veltrix: could not
// finish the session file: {error}" on standard error for one that fails),
// then drops the markers. Never fails.
void finish_line(const tasks::monitor::LineSession& line, Writers writers);

}  // namespace veltrix::session
