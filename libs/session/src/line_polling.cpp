/*
 * Polls the units of a monitored line, writes what each round brought to the journals, and ends
 * and files load runs. A round and the ending of loads talk to the units under the controller
 * lock, which is released before anything is written to a journal. Journals are matched to
 * sessions by index, so both lists must keep the same order. The functions take no monitor lock
 * themselves: the caller holds it, and the writers lock too where journals are passed.
 */
#include "veltrix/session/line_polling.hpp"

#include <algorithm>
#include <cstdio>

#include "veltrix/tasks/watch/write_round.hpp"

namespace veltrix::session {

namespace monitor = tasks::monitor;

namespace {

// The round's offset in seconds: from the earliest baseline to the round's
// first event, or to the first unit's latest sample when nothing happened.
double round_offset(const monitor::LineSession& line, std::span<const veltrix::tasks::poll::LineEvent> round) {
  if (line.sessions.empty()) return 0;
  std::uint64_t earliest = line.sessions.front().baseline.taken_at_unix_ms;
  for (const auto& s : line.sessions) earliest = std::min(earliest, s.baseline.taken_at_unix_ms);
  std::uint64_t at = earliest;
  if (!round.empty()) {
    at = round.front().event.at_ms;
  } else if (!line.sessions.front().samples.empty()) {
    at = line.sessions.front().samples.back().at_ms;
  }
  // Guards the unsigned subtraction, which would wrap if the chosen time lay before the earliest
  // baseline. With baselines at 10000 and 12000 ms and a first event at 13500 ms the offset is 3.5
  // seconds.
  return at > earliest ? static_cast<double>(at - earliest) / 1000.0 : 0.0;
}

}  // namespace

Result<std::vector<veltrix::tasks::poll::LineEvent>, rdm::RdmError> poll_line(
    SessionCore& core, std::initializer_list<rdm::CancelFlag> flags, monitor::LineSession& line,
    Journals& journals, const text::Locale& locale, std::vector<text::Sentence>& problems) {
  std::vector<veltrix::tasks::poll::LineEvent> round;
  {
    auto held = core.hold_controller();
    CancelScope scope(*held, flags);
    for (auto& session : line.sessions) {
      auto events = session.poll(*held);
      if (!events) return std::move(events).error();
      for (auto& event : *events)
        round.push_back(veltrix::tasks::poll::LineEvent{session.uid, std::move(event)});
    }
    // Reached when every unit has been polled without an error, so a failed or cancelled round is
    // not counted and adds nothing to the line's events.
    ++line.polls;
    line.events.insert(line.events.end(), round.begin(), round.end());
  }
  // The caller's list may already hold sentences; remembering its size means that just those added
  // by this round are printed.
  const std::size_t said = problems.size();
  tasks::watch::write_round(line, round, journals, problems, round_offset(line, round), locale);
  for (std::size_t i = said; i < problems.size(); ++i)
    std::fprintf(stderr, "veltrix: %s\n", problems[i].text().c_str());
  return round;
}

std::vector<tasks::watch::WatchedUnit> watched_units(
    std::span<const findings::snapshot::DiagnosticSnapshot* const> baselines,
    std::span<const std::optional<std::string>> paths,
    const std::optional<stores::captures::Captures>& store) {
  std::vector<tasks::watch::WatchedUnit> out;
  out.reserve(baselines.size());
  for (std::size_t i = 0; i < baselines.size(); ++i) {
    const auto& baseline = *baselines[i];
    tasks::watch::WatchedUnit unit;
    unit.uid = baseline.uid;
    if (baseline.identity.model_description)
      unit.model = baseline.identity.model_description->shown;
    if (baseline.identity.device_label) unit.device_label = baseline.identity.device_label->shown;
    unit.baseline_rollup = baseline.rollup;
    // Without a store there is no record of earlier visits, so every unit counts as new.
    unit.new_to_bench = !store || !store->seen(baseline.uid);
    if (i < paths.size()) unit.saved = paths[i];
    out.push_back(std::move(unit));
  }
  return out;
}

void end_loads(monitor::LineSession& line, SessionCore& core, Journals& journals,
               const text::Locale& locale) {
  {
    auto held = core.hold_controller();
    for (auto& session : line.sessions) {
      if (session.load) session.end_load_with(*held, std::nullopt, locale);
    }
  }
  // Filing stops at the shorter list, and a null journal is skipped: its unit's load has still
  // been ended above.
  const std::size_t n = std::min(line.sessions.size(), journals.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!journals[i]) continue;
    if (auto filed = journals[i]->file_loads(line.sessions[i].loads); !filed) {
      std::fprintf(stderr, "veltrix: could not file the load run of %s: %s\n",
                   line.sessions[i].uid.to_string().c_str(), filed.error().message().c_str());
    }
  }
}

void unmark_ended_load(const monitor::LineSession& line, std::mutex& lock,
                       std::optional<state::running::TaskGuard>& task) {
  const bool loading = std::any_of(line.sessions.begin(), line.sessions.end(),
                                   [](const auto& s) { return s.load.has_value(); });
  if (loading) return;
  // No load is running any more, but a unit's latest run may be recorded with its output not
  // ended. The guard is then told to keep before it is dropped.
  const bool left_on = std::any_of(line.sessions.begin(), line.sessions.end(), [](const auto& s) {
    return !s.loads.empty() && !s.loads.back().output_ended;
  });
  std::lock_guard held(lock);
  if (left_on && task) std::move(*task).keep();
  task.reset();
}

}  // namespace veltrix::session
