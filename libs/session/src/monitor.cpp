// Session: the technician's monitor of one or more units, its polls and its
// stop, and the small state the application reads about assistants.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "veltrix/tasks/watch/choose.hpp"
#include "veltrix/tasks/poll/problem.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/session/app_line.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/line_polling.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace monitor = tasks::monitor;
namespace text = veltrix::text;

// Replaces the running monitor with a new line and returns with the monitor slot still locked, so
// the caller can read the new line before another thread can poll or stop it. The earlier monitor
// stays stopped even when a later step throws.
std::pair<std::unique_lock<RankedMutex>, std::vector<text::Sentence>> Session::start_line(
    const std::vector<rdm::Uid>& units, bool sensors) {
  // 1. The running monitor is stopped and filed first.
  monitor_stop();
  // 2., 3. What the baselines are read with.
  const auto tables = core_->settings->manufacturer_pids.get();
  const auto locale = core_->settings->locale.get();
  const auto models = core_->models();
  // 4. The baselines, under the controller lock.
  auto started = [&] {
    // The controller is held just for reading the baselines. It is free again before the journals
    // are opened and before the monitor slot is taken, which keeps the order monitor before
    // controller used by the polls.
    auto held = core_->hold_controller();
    return monitor::LineSession::start_with(*held, units, *tables, models, *locale, sensors);
  }();
  if (!started) throw to_error(started.error());
  monitor::LineSession line = std::move(*started);
  // 5. Nothing to watch.
  if (line.sessions.empty()) {
    // When no unit could be read, the first failure becomes the error. When some could, the start
    // goes on and the failures become problem sentences below.
    if (!line.failed.empty()) throw Error::failed(line.failed.front().second.message());
    throw Error::failed("nothing to watch");
  }
  // 6. The units left out.
  std::vector<text::Sentence> problems;
  for (const auto& [uid, error] : line.failed)
    problems.push_back(
        tasks::poll::problem("watch-baseline-failed", uid, error.message(), *locale));
  // 7. The journals.
  const auto store = core_->settings->captures.get();
  Writers writers =
      *store ? open_writers(**store, line.sessions, core_->marking) : Writers::none(line.sessions);
  // 8. The last file saved.
  {
    // Stays empty when there is no journal, and last_saved is then overwritten with that, so it
    // does not go on naming a file from before this start.
    std::optional<std::string> first;
    for (const auto& journal : writers.journals)
      if (journal) {
        first = journal->path().string();
        break;
      }
    std::lock_guard last(core_->last_saved_lock);
    core_->last_saved = first;
  }
  // 10. The monitor slot, locked for the caller; the writers go in under it
  // (9., in the lock order monitor before writers).
  std::unique_lock slot(core_->monitor_lock);
  {
    std::lock_guard held(core_->writers_lock);
    core_->writers = std::move(writers);
  }
  core_->monitor = std::move(line);
  // 11.
  {
    std::lock_guard seen(load_runs_seen_lock_);
    // The new line's load lists start afresh, so a count from the old line would hide new runs:
    // with 2 left here, the first finished run would compare 1 > 2 and not be reported.
    load_runs_seen_ = 0;
  }
  core_->line_generation.fetch_add(1);
  core_->agent_watching.store(false);
  return {std::move(slot), std::move(problems)};
}

findings::snapshot::DiagnosticSnapshot Session::monitor_start(const rdm::Uid& uid) {
  auto [slot, problems] = start_line({uid}, true);
  // start_line throws when there is no session, so front() exists. The slot is released after the
  // baseline has been copied into the return value.
  return core_->monitor->sessions.front().baseline;
}

LineStart Session::monitor_start_line(const std::vector<rdm::Uid>& uids, bool sensors) {
  // The units are chosen before the running monitor is touched; the chosen
  // set and the locale are copied out, never held with the controller.
  tasks::chosen::Chosen chosen;
  {
    std::lock_guard held(core_->chosen_lock);
    chosen = core_->chosen;
  }
  const auto locale = core_->settings->locale.get();
  const std::vector<rdm::Uid> units = [&] {
    auto held = core_->hold_controller();
    return value_or_throw(tasks::watch::choose_line(*held, uids, chosen, *locale));
  }();
  auto [slot, problems] = start_line(units, sensors);
  LineStart out;
  // Copied while slot is still locked, in the order of the line's sessions.
  for (const auto& session : core_->monitor->sessions) out.baseline.push_back(session.baseline);
  out.fail = std::move(problems);
  return out;
}

monitor::SessionSummary Session::monitor_summary() {
  std::lock_guard slot(core_->monitor_lock);
  if (!core_->monitor) throw Error::failed("no monitoring session");
  if (core_->monitor->sessions.size() != 1)
    throw Error::failed("the session watches the whole line; ask for its line summary");
  return core_->monitor->sessions.front().summary();
}

monitor::LineSummary Session::monitor_line_summary() {
  std::lock_guard slot(core_->monitor_lock);
  if (!core_->monitor) throw Error::failed("no monitoring session");
  return core_->monitor->summary();
}

// Runs one round with the monitor slot held throughout, taking the writers lock and then the
// controller inside it. A stop therefore waits for the round to end, unless cancel_poll cuts it
// short.
MonitorPoll Session::monitor_poll() {
  std::unique_lock slot(core_->monitor_lock);
  if (!core_->monitor) throw Error::failed("no monitoring session");
  auto& line = *core_->monitor;
  const auto locale = core_->settings->locale.get();
  MonitorPoll out;
  auto round = [&] {
    std::lock_guard writers(core_->writers_lock);
    return poll_line(*core_, {core_->released, core_->poll_cancel}, line, core_->writers.journals,
                     *locale, out.problems);
  }();
  // A cancelled round has two possible causes. If poll_cancel is set and the session is not
  // released, it is reported as cut and the monitor goes on; a release, like any other failure, is
  // thrown.
  if (round) {
    out.events = std::move(*round);
  } else if (round.error().kind() == rdm::RdmError::Kind::Cancelled && core_->poll_cancel->load() &&
             !core_->released->load()) {
    out.cut = true;
  } else {
    throw to_error(round.error());
  }
  unmark_ended_load(line, core_->monitor_task_lock, core_->monitor_task);
  for (const auto& session : line.sessions) {
    // One entry is added per session, so an index here matches the index in the line. After a cut
    // round the entries are empty even where older samples exist, so an old reading is not taken
    // for this round's.
    if (out.cut || session.samples.empty())
      out.samples.emplace_back();
    else
      out.samples.emplace_back(session.samples.back());
  }
  if (line.sessions.size() == 1) {
    const auto& only = line.sessions.front();
    out.sample = out.samples.front();
    {
      std::lock_guard seen(load_runs_seen_lock_);
      // A finished run is reported once: with 0 seen and 1 in the list it goes out, and the next
      // poll compares 1 > 1 and leaves it out. monitor_load_stop uses the same counter, so a run
      // it has handed over does not appear here again.
      if (only.loads.size() > load_runs_seen_) out.ended_load = only.loads.back();
      load_runs_seen_ = only.loads.size();
    }
    out.load = only.load;
  }
  return out;
}

// Can be called with no monitor running: the flags and the writers are reset and there is no line
// to finish.
void Session::monitor_stop() {
  std::unique_lock slot(core_->monitor_lock);
  // monitor_poll holds the slot for its whole round, so once the slot is ours the poll being cut
  // has returned. Left set, the flag would cut the first poll of the next monitor too.
  core_->poll_cancel->store(false);
  if (core_->monitor) {
    const auto locale = core_->settings->locale.get();
    auto held = core_->hold_controller();
    for (auto& session : core_->monitor->sessions)
      session.end_load_with(*held, std::nullopt, *locale);
  }
  std::optional<monitor::LineSession> taken = std::move(core_->monitor);
  // Moving from an optional leaves it engaged with a moved-from line, so without this reset
  // monitor_active would still answer true.
  core_->monitor.reset();
  Writers writers;
  {
    std::lock_guard held(core_->writers_lock);
    writers = std::move(core_->writers);
    core_->writers = Writers{};
  }
  {
    std::lock_guard held(core_->monitor_task_lock);
    core_->monitor_task.reset();
  }
  core_->agent_watching.store(false);
  // Everything needed has been moved into locals, so finishing the line does not keep other users
  // of the slot waiting.
  slot.unlock();
  if (taken) finish_line(*taken, std::move(writers));
}

std::optional<rdm::Uid> Session::monitor_uid() {
  std::lock_guard slot(core_->monitor_lock);
  // A line of several units has no single UID to give and answers like no monitor at all;
  // monitor_uids covers that case.
  if (!core_->monitor || core_->monitor->sessions.size() != 1) return std::nullopt;
  return core_->monitor->sessions.front().uid;
}

std::vector<rdm::Uid> Session::monitor_uids() {
  std::lock_guard slot(core_->monitor_lock);
  if (!core_->monitor) return {};
  return core_->monitor->uids();
}

std::shared_ptr<AppLine> Session::app_line() {
  return std::make_shared<AppLine>(core_);
}

// Takes no lock on purpose: the poll to be cut holds the monitor slot, and waiting for it would
// mean waiting for the round to end.
void Session::cancel_poll() noexcept { core_->poll_cancel->exchange(true); }

std::vector<std::string> Session::take_agent_scans() {
  std::lock_guard held(core_->agent_scans_lock);
  // Leaves an empty list behind, so each scan is handed over once.
  return std::exchange(core_->agent_scans, {});
}

void Session::cancel_agent_drive() {
  std::lock_guard held(core_->drive_claims_lock);
  // This just raises the flag. The claim stays in place, so agent_drive_active goes on answering
  // true until the claim is taken away elsewhere.
  if (core_->drive_claims.stop) core_->drive_claims.stop->store(true);
}

bool Session::agent_drive_active() {
  std::lock_guard held(core_->drive_claims_lock);
  return core_->drive_claims.stop != nullptr;
}

bool Session::monitor_agent_active() {
  // The flag is tested first so that the usual negative answer need not wait for a poll holding
  // the slot. The flag alone is not enough, as a monitor must exist as well.
  if (!core_->agent_watching.load()) return false;
  std::lock_guard slot(core_->monitor_lock);
  return core_->monitor.has_value();
}

bool Session::monitor_active() {
  std::lock_guard slot(core_->monitor_lock);
  return core_->monitor.has_value();
}

bool Session::mode_sweep_active() {
  std::lock_guard slot(core_->mode_sweep_lock);
  return core_->mode_sweep.has_value();
}

nlohmann::json line_start_document(const LineStart& start) {
  auto value_of = [](const auto& record) {
    auto value = ::veltrix::json::to_value_checked(record);
    // One record that cannot be converted fails the whole document, so a caller never gets a
    // shortened baseline list.
    if (!value) throw to_error(value.error());
    return std::move(*value);
  };
  nlohmann::json baseline = nlohmann::json::array();
  for (const auto& snapshot : start.baseline) baseline.push_back(value_of(snapshot));
  nlohmann::json fail = nlohmann::json::array();
  for (const auto& sentence : start.fail) fail.push_back(value_of(sentence));
  nlohmann::json out = nlohmann::json::object();
  out["baseline"] = std::move(baseline);
  out["fail"] = std::move(fail);
  return out;
}

nlohmann::json poll_document(const MonitorPoll& poll) {
  auto or_null = [](const auto& value) -> nlohmann::json {
    if (!value) return nullptr;
    return ::veltrix::json::to_value(*value);
  };
  nlohmann::json events = nlohmann::json::array();
  for (const auto& event : poll.events) events.push_back(::veltrix::json::to_value(event));
  nlohmann::json samples = nlohmann::json::array();
  // A unit without a sample becomes null rather than being left out: if the second of three units
  // has none, the array is sample, null, sample.
  for (const auto& sample : poll.samples) samples.push_back(or_null(sample));
  nlohmann::json out = nlohmann::json::object();
  out["cut"] = poll.cut;
  out["ended_load"] = or_null(poll.ended_load);
  out["events"] = std::move(events);
  out["load"] = or_null(poll.load);
  out["sample"] = or_null(poll.sample);
  out["samples"] = std::move(samples);
  // Only when a record was not kept: every other poll reads as it always has.
  if (!poll.problems.empty()) {
    nlohmann::json problems = nlohmann::json::array();
    for (const auto& problem : poll.problems) problems.push_back(::veltrix::json::to_value(problem));
    out["problems"] = std::move(problems);
  }
  return out;
}

}  // namespace veltrix::session
