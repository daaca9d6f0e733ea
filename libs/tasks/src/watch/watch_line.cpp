/*
 * Watches several units at once: it picks them, takes a baseline of each, opens a journal per unit
 * when there is a store, then polls them all in rounds. Errors before the first round end the call
 * with a WatchError, while later ones are added to the report's problems, so the caller still gets
 * a summary. The sessions, journals and report fixtures run in parallel, and one index means the
 * same unit in each.
 */
#include "veltrix/tasks/watch/watch_line.hpp"

#include "veltrix/tasks/monitor/session_journal.hpp"
#include "veltrix/tasks/monitor/line_session.hpp"
#include "veltrix/tasks/poll/problem.hpp"
#include "veltrix/tasks/watch/schedule.hpp"
#include "veltrix/tasks/watch/watch_unit.hpp"
#include "veltrix/tasks/watch/write_round.hpp"

namespace veltrix::tasks::watch {

using tasks::poll::problem;


Result<LineWatchReport, WatchError> watch_line(rdm::Controller& controller,
                                               const std::optional<stores::captures::Captures>& store,
                                               const findings::manufacturer_pids::ManufacturerPids& tables,
                                               const knowledge::quirks::ProfileLibrary& models,
                                               const text::Locale& locale,
                                               const LineWatchRequest& request,
                                               const state::running::Marking* marking,
                                               const std::function<bool()>& cancelled) {
  auto uids = choose_line(controller, request.uids, request.chosen, locale);
  if (!uids) return std::move(uids).error();
  auto started = monitor::LineSession::start_with(controller, *uids, tables, models, locale,
                                                  request.sensors);
  if (!started) return WatchError::rdm(std::move(started).error());
  monitor::LineSession& line = *started;

  LineWatchReport report;
  // A unit without a baseline does not stop the others; it is only listed as failed.
  for (const auto& [uid, error] : line.failed) {
    report.failed.push_back(problem("watch-baseline-failed", uid, error.message(), locale));
  }
  if (line.sessions.empty()) {
    // With no session left there is nothing to watch. The first baseline failure is given as the
    // reason, if there was one.
    if (report.failed.empty()) {
      return WatchError::refused(text::Sentence(text::Message("watch-no-fixtures"), locale));
    }
    return WatchError::refused(report.failed.front());
  }

  // One entry per session, left empty when there is no store or the journal did not open, so that
  // the indexes still match.
  std::vector<std::optional<monitor::SessionWriter>> journals(line.sessions.size());
  std::vector<state::running::TaskGuard> guards;
  for (std::size_t i = 0; i < line.sessions.size(); ++i) {
    const monitor::MonitorSession& session = line.sessions[i];
    WatchedUnit unit = watched(session, !store || !store->seen(session.uid));
    if (store) {
      if (auto opened = store->start_session(session.baseline)) {
        journals[i].emplace(std::move(*opened));
        unit.saved = journals[i]->path().string();
      } else {
        report.problems.push_back(
            problem("watch-not-saved", session.uid, opened.error().message(), locale));
      }
    }
    report.fixtures.push_back(std::move(unit));
  }
  // Runs after the journals are opened because the marker carries the journal's path. The guards
  // live until the function returns, past the last poll and the closing of the journals. A marker
  // that fails to start is skipped.
  if (marking) {
    for (std::size_t i = 0; i < line.sessions.size(); ++i) {
      std::optional<std::filesystem::path> file;
      if (journals[i]) file = journals[i]->path();
      if (auto begun = marking->begin(state::running::TaskKind::Monitor, line.sessions[i].uid, file)) {
        guards.push_back(std::move(*begun));
      }
    }
  }

  run_schedule(
      controller.clock(), request.duration(), request.interval(),
      [&](double t) {
        // Events are gathered here first and joined to the line only once every unit has answered,
        // so a round is counted and written whole or not at all.
        std::vector<poll::LineEvent> round;
        for (auto& session : line.sessions) {
          auto events = session.poll(controller);
          if (!events) {
            // The round is dropped whole, the events of units polled before included.
            report.problems.push_back(
                problem("watch-poll-failed", session.uid, events.error().message(), locale));
            // Ends the schedule for all units, not just the one that failed; the summary below
            // covers the rounds completed before.
            return false;
          }
          for (auto& e : *events) round.push_back({session.uid, std::move(e)});
        }
        ++line.polls;
        line.events.insert(line.events.end(), round.begin(), round.end());
        write_round(line, round, journals, report.problems, t, locale);
        return true;
      },
      cancelled);

  // Taken once, before the journals are closed, so that each journal ends with the same figures
  // the report gives for its unit.
  report.summary = line.summary();
  for (std::size_t i = 0; i < journals.size(); ++i) {
    if (!journals[i]) continue;
    // Finishing uses up the writer. The at(i) lookup needs the summary to list fixtures in session
    // order, and throws if it is shorter than the sessions.
    auto finished = std::move(*journals[i]).finish(report.summary.fixtures.at(i));
    if (!finished) {
      report.problems.push_back(
          problem("watch-not-saved", line.sessions[i].uid, finished.error().message(), locale));
    }
  }
  return report;
}

}  // namespace veltrix::tasks::watch
