/*
 * Runs one load test from start to report: picks the fixture, opens a monitor session on it,
 * drives the levels, polls until time or a stop ends the hold, then takes the output down and
 * files the report. The order matters, because the output guard has to exist before levels go up,
 * and the session must close the load before its report can be taken. Stops arrive both as flags
 * on the controller and as tests asked between polls.
 */
#include "veltrix/tasks/load_test/load_run.hpp"

#include <algorithm>

#include "veltrix/tasks/monitor/monitor_session.hpp"
#include "veltrix/tasks/output/output_guard.hpp"
#include "veltrix/tasks/watch/choose.hpp"
#include "veltrix/tasks/poll/problem.hpp"

namespace veltrix::tasks::load_test {
namespace {

// Puts flags on the controller's cancellation stack and takes exactly those
// off again on every exit, unwinding included.
class CancelScope {
 public:
  CancelScope(rdm::Controller& controller, std::initializer_list<rdm::CancelFlag> flags)
      : controller_(controller) {
    for (const auto& f : flags) {
      if (!f) continue;
      controller_.cancel_flags().push_back(f);
      pushed_.push_back(f);
    }
  }
  // Removes one copy per flag pushed, searching from the top, so a caller's own entry of the same
  // flag further down stays. A flag that is already gone is passed over.
  ~CancelScope() {
    auto& stack = controller_.cancel_flags();
    for (const auto& f : pushed_) {
      const auto at = std::find(stack.rbegin(), stack.rend(), f);
      // erase needs a forward iterator, and base() points one past the reverse one, hence the
      // next.
      if (at != stack.rend()) stack.erase(std::next(at).base());
    }
  }
  CancelScope(const CancelScope&) = delete;
  CancelScope& operator=(const CancelScope&) = delete;

 private:
  rdm::Controller& controller_;
  std::vector<rdm::CancelFlag> pushed_;
};

// A null flag counts as not raised.
bool raised(const rdm::CancelFlag& flag) { return flag && flag->load(std::memory_order_relaxed); }

load::LoadError from_watch(const watch::WatchError& error) {
  if (const auto* e = error.rdm_error()) return load::LoadError::rdm(*e);
  return load::LoadError::no_single_fixture(*error.refusal());
}

}  // namespace

// True means that poll_stop ended the hold; time running out, stop, a poll that returns false and
// a load the session no longer has all give false.
bool poll_hold(rdm::Controller& controller, monitor::MonitorSession& session,
               const load::LoadRequest& request, const std::function<bool()>& stop,
               const std::function<bool()>& poll_stop) {
  const auto asked = [](const std::function<bool()>& test) { return test && test(); };
  if (asked(poll_stop)) return true;
  const auto duration = request.duration();
  const auto interval = request.interval();
  rdm::Clock& clock = controller.clock();
  const rdm::Instant start = clock.now();
  // The first poll waits a full interval: 120 s at 1000 ms polls at about 1 s, 2 s and so on up to
  // 120 s.
  rdm::Instant due = start + interval;
  while (clock.now() - start < duration) {
    for (;;) {
      if (asked(stop)) return false;
      const rdm::Instant now = clock.now();
      if (now >= due) break;
      // Slept in slices of at most kStopSlice, so stop is asked again during a long interval.
      clock.sleep(std::min<rdm::Duration>(due - now, kStopSlice));
    }
    // Stepped from the last due time, not from now, so a slow poll does not shift the rest: after
    // one of 1200 ms at a 1000 ms interval, the next starts at once.
    due += interval;
    if (!session.poll(controller)) return false;
    if (asked(poll_stop)) return true;
    if (!session.load) return false;
  }
  return false;
}

bool LoadStops::any() const {
  return raised(closing) || raised(stop) || (call_cancelled && call_cancelled());
}

Result<HeldLoad, load::LoadError> held_load(rdm::Controller& controller,
                                     const std::optional<stores::captures::Captures>& store,
                                     const findings::manufacturer_pids::ManufacturerPids& manufacturer_pids,
                                     const knowledge::quirks::ProfileLibrary& library,
                                     const text::Locale& locale, const load::LoadRequest& request,
                                     const state::running::Marking* marking,
                                     const std::function<bool()>& stop,
                                     const std::function<bool()>& poll_stop) {
  if (!controller.transport().can_send_dmx()) return load::LoadError::cannot_drive();

  auto chosen = watch::choose_fixture(controller, store, request.uid, request.chosen, locale);
  if (!chosen) return from_watch(chosen.error());
  const auto [uid, new_to_bench] = *chosen;

  auto session =
      monitor::MonitorSession::start_with(controller, uid, manufacturer_pids, locale, library);
  if (!session) return load::LoadError::rdm(std::move(session).error());

  // The load's entry and its output end together, however the run ends: a
  // stop test or anything else below may throw while levels are up.
  std::optional<state::running::TaskGuard> entry;
  if (marking) {
    if (auto guard = marking->begin(state::running::TaskKind::Load, uid, std::nullopt)) {
      entry.emplace(std::move(*guard));
    }
  }
  output::OutputGuard ours(controller, std::move(entry));

  if (auto started = session->start_load(controller, library, request, locale); !started) {
    ours.end();
    return std::move(started).error();
  }

  const bool poll_stopped = poll_hold(controller, *session, request, stop, poll_stop);

  // loads.back() below relies on this call having left the run's report there.
  session->end_load_with(controller, std::nullopt, locale);
  ours.end();
  HeldLoad held{std::move(session->loads.back()), poll_stopped};
  held.report.new_to_bench = new_to_bench;
  return held;
}

Result<load::LoadReport, load::LoadError> load_run(rdm::Controller& controller, const LoadStops& stops,
                                       const std::optional<stores::captures::Captures>& store,
                                       const findings::manufacturer_pids::ManufacturerPids& manufacturer_pids,
                                       const knowledge::quirks::ProfileLibrary& library,
                                       const text::Locale& locale, const load::LoadRequest& request,
                                       const state::running::Marking* marking) {
  // Covers the whole run, so the flags are on the controller during the baseline too;
  // call_cancelled is a plain function and is asked through `stopped` instead.
  CancelScope scope(controller, {stops.closing, stops.stop});
  const std::function<bool()> stopped = [&] { return stops.any(); };
  auto held = held_load(controller, store, manufacturer_pids, library, locale, request, marking,
                        stopped, stopped);
  if (!held) return std::move(held).error();
  load::LoadReport report = std::move(held->report);
  if (store) {
    // A failed save does not fail the run: the report is still returned, with the problem added to
    // it.
    if (auto filed = store->save_load(report); !filed) {
      report.problems.push_back(
          poll::problem("load-not-saved", report.uid, filed.error().message(), locale));
    }
  }
  return report;
}

}  // namespace veltrix::tasks::load_test
