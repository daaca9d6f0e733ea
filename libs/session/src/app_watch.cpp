// AppLine::run_watch: an assistant's watch of one unit or the line. It starts
// the line's one monitor for the assistant and polls it itself, or attaches
// to the monitor the technician runs and reports on it; the technician may
// take the line's monitor over at any time, and the watch then ends where it
// stood.
#include <algorithm>

#include "veltrix/text/message.hpp"
#include "veltrix/tasks/watch/choose.hpp"
#include "veltrix/tasks/poll/problem.hpp"
#include "veltrix/session/app_line.hpp"
#include "veltrix/session/line_polling.hpp"

namespace veltrix::session {

namespace monitor = tasks::monitor;
namespace text = veltrix::text;
namespace watch = tasks::watch;
using mcp::line::Answer;

namespace {

// Longest single sleep while a round is awaited. The clock is read again after each slice, so a
// wait of 120 ms is slept as 50, 50 and the 20 that remain.
constexpr rdm::Duration kWaitSlice = std::chrono::milliseconds(50);

bool watches(const std::vector<rdm::Uid>& watched, const rdm::Uid& uid) {
  return std::find(watched.begin(), watched.end(), uid) != watched.end();
}

// The pointers lead into the line's own sessions, in session order, so they are good only while
// the line keeps those sessions. Both uses below are made with monitor_lock held.
std::vector<const findings::snapshot::DiagnosticSnapshot*> baselines(
    const monitor::LineSession& line) {
  std::vector<const findings::snapshot::DiagnosticSnapshot*> out;
  for (const auto& session : line.sessions) out.push_back(&session.baseline);
  return out;
}

}  // namespace

// Set-up runs under monitor_lock and either starts a monitor or attaches to the running one; the
// rounds then take the lock again one at a time. The flag started decides who polls and who clears
// up, and generation tells a later round whether the monitor is still the one it set out with.
Answer<AppLine::Watched> AppLine::run_watch(const Target& target,
                                            std::chrono::milliseconds duration,
                                            std::chrono::milliseconds interval,
                                            const mcp::line::Stop& stop) {
  // 1.-3. What the watch works with; units left alone are refused first.
  const auto locale = core_->settings->locale.get();
  const auto store = core_->settings->captures.get();
  if (target.fixture) {
    if (target.uid) {
      if (auto refusal = refuse_left_alone(*target.uid)) return err(*refusal);
    }
  } else {
    for (const auto& uid : target.uids)
      if (auto refusal = refuse_left_alone(uid)) return err(*refusal);
  }
  // Copied, so that chosen_lock is not held through the conversation with the units.
  const tasks::chosen::Chosen chosen = [&] {
    std::lock_guard held(core_->chosen_lock);
    return core_->chosen;
  }();

  Watched out;
  auto& report = out.report;
  bool started = false;
  std::uint64_t generation = 0;
  // Held from the test for a running monitor until the new one is in place; otherwise two callers
  // could both find none and start two.
  std::unique_lock slot(core_->monitor_lock);
  if (!core_->monitor) {
    // 5.-9. The units and their baselines.
    const auto tables = core_->settings->manufacturer_pids.get();
    const auto models = core_->models();
    std::vector<rdm::Uid> units;
    std::vector<bool> fresh;
    // The lambda bounds the hold on the controller: it is let go on return, before any journal is
    // opened. It also fills units, fresh and out.fixture.
    auto line = [&]() -> Answer<monitor::LineSession> {
      auto held = core_->hold_controller();
      if (target.fixture) {
        auto chosen_unit = watch::choose_fixture(*held, *store, target.uid, chosen, *locale);
        if (!chosen_unit) {
          const auto& e = chosen_unit.error();
          return err(e.rdm_error() ? "watching the line: " + e.message() : e.message());
        }
        units.push_back(chosen_unit->first);
        out.fixture = chosen_unit->first;
      } else {
        auto chosen_units = watch::choose_line(*held, target.uids, chosen, *locale);
        if (!chosen_units) {
          const auto& e = chosen_units.error();
          return err(e.rdm_error() ? "watching the line: " + e.message() : e.message());
        }
        units = std::move(*chosen_units);
      }
      // Kept index for index with units, which the lookup for new_to_bench relies on. Without a
      // store each unit counts as new.
      for (const auto& uid : units) fresh.push_back(!*store || !(*store)->seen(uid));
      auto line = monitor::LineSession::start_with(*held, units, *tables, models, *locale,
                                                   target.fixture || target.sensors);
      if (!line) return err("watching the line: " + line.error().message());
      return std::move(*line);
    }();
    if (!line) return err(line.error());
    for (const auto& [uid, error] : line->failed)
      report.failed.push_back(
          veltrix::tasks::poll::problem("watch-baseline-failed", uid, error.message(), *locale));
    // Units that failed are only reported as long as one other session began. With none left the
    // watch fails, naming the first failure.
    if (line->sessions.empty()) {
      if (!line->failed.empty()) {
        return err("watching " + line->failed.front().first.to_string() + ": " +
                   line->failed.front().second.message());
      }
      return err(std::string("nothing to watch"));
    }
    // 10.-11. The journals.
    Writers writers =
        *store ? open_writers(**store, line->sessions, marking_) : Writers::none(line->sessions);
    std::vector<std::optional<std::string>> paths;
    for (const auto& journal : writers.journals)
      paths.push_back(journal ? std::optional<std::string>(journal->path().string())
                              : std::nullopt);
    {
      // The first journal that exists gives last_saved: paths of none, b, c give b. With no
      // journal at all, last_saved is cleared.
      std::optional<std::string> first;
      for (const auto& path : paths)
        if (path) {
          first = path;
          break;
        }
      std::lock_guard last(core_->last_saved_lock);
      core_->last_saved = first;
    }
    {
      // Here, in the rounds and at the end writers_lock is taken inside monitor_lock; code that
      // took them the other way round could deadlock with this.
      std::lock_guard held(core_->writers_lock);
      core_->writers = std::move(writers);
    }
    // 12.-13. The baselines go to the application; the watched units.
    for (const auto& session : line->sessions) hand_to_app(session.baseline);
    report.fixtures = watched_units(baselines(*line), paths, *store);
    for (auto& unit : report.fixtures) {
      // A unit not found gives the index units.size(), which equals fresh.size(), so the bounds
      // test skips it.
      const auto at = std::find(units.begin(), units.end(), unit.uid) - units.begin();
      if (static_cast<std::size_t>(at) < fresh.size()) unit.new_to_bench = fresh[at];
    }
    // 14.-15. The monitor is the assistant's now.
    generation = core_->line_generation.fetch_add(1) + 1;
    core_->monitor = std::move(*line);
    core_->agent_watching.store(true);
    report.summary = core_->monitor->summary();
    started = true;
  } else {
    // 5a.-9a. Attaching to the running monitor.
    const auto watched = core_->monitor->uids();
    // A named fixture must be among the watched units; an unnamed one is clear only when exactly
    // one is watched. For a line every uid asked for must be watched, and an empty list is met by
    // whatever is running.
    bool covered = true;
    if (target.fixture) {
      if (target.uid) {
        covered = watches(watched, *target.uid);
        out.fixture = target.uid;
      } else {
        covered = watched.size() == 1;
        if (covered) out.fixture = watched.front();
      }
    } else {
      covered = std::all_of(target.uids.begin(), target.uids.end(),
                            [&](const rdm::Uid& uid) { return watches(watched, uid); });
    }
    if (!covered) return err(watching_elsewhere(watched));
    if (target.fixture || watched.size() == 1) {
      report.notes.emplace_back(text::Message("watch-attached"), *locale);
    } else {
      report.notes.emplace_back(text::Message("watch-attached-line")
                                    .arg("count", watched.size())
                                    .arg("uids", watch::joined(watched)),
                                *locale);
    }
    std::vector<std::optional<std::string>> paths;
    {
      std::lock_guard held(core_->writers_lock);
      for (const auto& journal : core_->writers.journals)
        paths.push_back(journal ? std::optional<std::string>(journal->path().string())
                                : std::nullopt);
    }
    report.fixtures = watched_units(baselines(*core_->monitor), paths, *store);
    report.summary = core_->monitor->summary();
    generation = core_->line_generation.load();
  }
  slot.unlock();

  // 16.-17. The rounds, paced from the start.
  rdm::Clock& clock = *core_->clock;
  const rdm::Instant start = clock.now();
  // The first round comes one interval after the start, and the duration is tested only before a
  // wait. With 10 s and an interval of 4 s, rounds fall at 4, 8 and 12 s.
  rdm::Instant due = start + interval;
  while (clock.now() - start < duration) {
    for (rdm::Instant now = clock.now(); now < due; now = clock.now())
      clock.sleep(std::min(due - now, kWaitSlice));
    // Counted from the last due time, not from now, so a slow round does not shift the later ones.
    // At 1 s intervals, a round due at 1 s that ends at 2.5 s is followed at once by the one due
    // at 2 s.
    due += interval;
    slot.lock();
    // No monitor means it was ended meanwhile; another generation means a different one stands in
    // its place. The summary of the last completed round stays in the report.
    if (!core_->monitor || core_->line_generation.load() != generation) {
      report.notes.emplace_back(text::Message("watch-taken-over"), *locale);
      slot.unlock();
      break;
    }
    auto& line = *core_->monitor;
    // Only the watch that started the monitor polls; an attached one just reads the summary the
    // other side's polling has built up.
    if (started) {
      std::unique_lock writers(core_->writers_lock);
      auto round = poll_line(*core_, {core_->released}, line, core_->writers.journals, *locale,
                             report.problems);
      // A failed round ends the watch but not the call: the report keeps what was seen, and the
      // break still leads to the clearing up below.
      if (!round) {
        const rdm::Uid about = out.fixture ? *out.fixture : line.sessions.front().uid;
        report.problems.push_back(
            veltrix::tasks::poll::problem("watch-poll-failed", about, round.error().message(), *locale));
        report.summary = line.summary();
        writers.unlock();
        slot.unlock();
        break;
      }
    }
    report.summary = line.summary();
    slot.unlock();
    if (stop && stop()) break;
  }

  // 18. A watch that started the monitor ends it, unless it was taken over.
  if (started) {
    std::optional<monitor::LineSession> taken;
    Writers writers;
    slot.lock();
    // With another generation the monitor and the writers belong to someone else and must stay.
    // Otherwise both are taken under the same hold of monitor_lock, so they never part.
    if (core_->line_generation.load() == generation && core_->monitor) {
      taken = std::move(core_->monitor);
      // A moved-from optional still holds a value, so without the reset the line would go on
      // looking watched.
      core_->monitor.reset();
      std::lock_guard held(core_->writers_lock);
      writers = std::move(core_->writers);
      core_->writers = Writers{};
    }
    core_->agent_watching.store(false);
    slot.unlock();
    // Works on the local copies after the locks are released, so finishing does not hold up
    // whoever wants the monitor next.
    if (taken) finish_line(*taken, std::move(writers));
  }
  return out;
}

}  // namespace veltrix::session
