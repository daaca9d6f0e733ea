/*
 * Watches one unit: it chooses the unit, takes a baseline through a monitor session, then polls on
 * a schedule and sums up. A failure to choose or to start is returned as an error, but from then
 * on trouble goes into the report's problems and the report is still returned. The journal is
 * optional throughout, and losing it does not stop the watch. watch_line uses watched() from here
 * to describe each of its units.
 */
#include "veltrix/tasks/watch/watch_unit.hpp"

#include "veltrix/tasks/monitor/session_journal.hpp"
#include "veltrix/tasks/monitor/monitor_session.hpp"
#include "veltrix/tasks/poll/problem.hpp"
#include "veltrix/tasks/watch/schedule.hpp"

namespace veltrix::tasks::watch {

using tasks::poll::problem;


// Copies what the baseline knows of the unit; model and label stay unset when it did not report
// them. The saved path is left for the caller, as no journal need be open yet.
WatchedUnit watched(const monitor::MonitorSession& session, bool new_to_bench) {
  const auto& identity = session.baseline.identity;
  WatchedUnit unit;
  unit.uid = session.uid;
  if (identity.model_description) unit.model = identity.model_description->shown;
  if (identity.device_label) unit.device_label = identity.device_label->shown;
  unit.baseline_rollup = session.baseline.rollup;
  unit.new_to_bench = new_to_bench;
  return unit;
}

// Adds a lead-in to RDM errors only, since a refusal is already a full sentence for the user.
std::string watch_error_text(const WatchError& error) {
  if (const auto* e = error.rdm_error()) return "watching the line: " + e->message();
  return error.refusal()->text();
}

Result<WatchReport, WatchError> watch_unit(rdm::Controller& controller,
                                           const std::optional<stores::captures::Captures>& store,
                                           const findings::manufacturer_pids::ManufacturerPids& tables,
                                           const knowledge::quirks::ProfileLibrary& models,
                                           const text::Locale& locale, const WatchRequest& request,
                                           const state::running::Marking* marking,
                                           const std::function<bool()>& cancelled) {
  auto chosen = choose_fixture(controller, store, request.uid, request.chosen, locale);
  if (!chosen) return std::move(chosen).error();
  // Copied out of the result, so both values can be used freely in the poll callback below.
  const auto [uid, new_to_bench] = *chosen;
  auto started = monitor::MonitorSession::start_with(controller, uid, tables, locale, models);
  if (!started) return WatchError::rdm(std::move(started).error());
  monitor::MonitorSession& session = *started;

  WatchedUnit unit = watched(session, new_to_bench);
  WatchReport report;
  report.uid = unit.uid;
  report.model = std::move(unit.model);
  report.device_label = std::move(unit.device_label);
  report.baseline_rollup = unit.baseline_rollup;
  report.new_to_bench = unit.new_to_bench;

  std::optional<monitor::SessionWriter> journal;
  // Without a store the watch still runs, and nothing is saved or reported as a problem. If a
  // store cannot open a journal, that is noted and the watch goes on.
  if (store) {
    if (auto opened = store->start_session(session.baseline)) {
      journal.emplace(std::move(*opened));
      report.saved = journal->path().string();
    } else {
      report.problems.push_back(problem("watch-not-saved", uid, opened.error().message(), locale));
    }
  }
  // Declared outside the block so that the guard lasts until the function returns. It comes after
  // the journal because the marker takes the journal's path.
  std::optional<state::running::TaskGuard> guard;
  if (marking) {
    std::optional<std::filesystem::path> file;
    if (journal) file = journal->path();
    // A marker that cannot be written is passed over: the watch matters more.
    if (auto begun = marking->begin(state::running::TaskKind::Monitor, uid, file)) guard.emplace(std::move(*begun));
  }

  run_schedule(
      controller.clock(), request.duration(), request.interval(),
      [&](double t) {
        auto events = session.poll(controller);
        if (!events) {
          report.problems.push_back(problem("watch-poll-failed", uid, events.error().message(), locale));
          // One failed poll ends the watch. The samples and events of earlier polls stay in the
          // session and reach the summary.
          return false;
        }
        if (journal) {
          std::optional<poll::LeanSample> newest;
          // Stays empty while the session has no samples, as back() on an empty container is
          // undefined.
          if (!session.samples.empty()) newest = session.samples.back();
          if (auto written = journal->poll(*events, newest, t); !written) {
            // A journal that fails to write is noted once and then dropped, so later polls skip
            // this block and the watch carries on unsaved.
            report.problems.push_back(
                problem("watch-not-saved", uid, written.error().message(), locale));
            journal.reset();  // closed as it is: no more lines, no summary
          }
        }
        return true;
      },
      cancelled);

  // Reached however the schedule ended, by time, failure or cancelling, so a watch cut short still
  // gets its summary.
  report.summary = session.summary();
  // Only a journal that took every write is still open here. Finishing uses it up and adds the
  // summary, and a failure is one more problem, not an error.
  if (journal) {
    if (auto finished = std::move(*journal).finish(report.summary); !finished) {
      report.problems.push_back(problem("watch-not-saved", uid, finished.error().message(), locale));
    }
  }
  return report;
}

}  // namespace veltrix::tasks::watch
