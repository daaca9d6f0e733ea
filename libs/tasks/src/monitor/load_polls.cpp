// The monitor session while a load test runs on it: polling under the hold
// and ending the hold in its one report.

#include <algorithm>
#include <cmath>
#include <string>

#include "veltrix/tasks/load/watch.hpp"
#include "veltrix/tasks/monitor/monitor_session.hpp"
#include "veltrix/tasks/output/hold.hpp"
#include "veltrix/findings/snapshot/values.hpp"
#include "veltrix/tasks/poll/problem.hpp"

namespace veltrix::tasks::monitor {

using tasks::poll::LeanSample;
using tasks::poll::round_trip_of;

namespace {

// The controller's deadline brought forward to `bound` for one poll and its
// out-of-time flag lowered; on leaving, the deadline is put back and the flag
// left up when it was up before or went up within (also when unwinding).
class DeadlineScope {
 public:
  // The members are set before the body runs, so they hold the controller's state from before the
  // changes. The deadline never moves back: with one 2 s away and a bound 5 s away, the 2 s stay.
  DeadlineScope(rdm::Controller& controller, rdm::Instant bound)
      : controller_(controller),
        deadline_(controller.deadline()),
        was_out_(controller.out_of_time()) {
    controller_.set_deadline(deadline_ ? std::min(*deadline_, bound) : bound);
    // Lowered so that the destructor can tell whether time ran out within this scope.
    controller_.set_out_of_time(false);
  }
  ~DeadlineScope() {
    const bool out = controller_.out_of_time();
    controller_.set_deadline(deadline_);
    controller_.set_out_of_time(was_out_ || out);
  }
  // A copy would restore the controller a second time, perhaps over a deadline set since.
  DeadlineScope(const DeadlineScope&) = delete;
  DeadlineScope& operator=(const DeadlineScope&) = delete;

 private:
  rdm::Controller& controller_;
  std::optional<rdm::Instant> deadline_;
  bool was_out_;
};

// The held note: the overrides, else the channels beside the rested ones,
// else every channel held.
text::Sentence held_note(const load::LoadHold& hold, double held_s, const text::Locale& locale) {
  // Keeps one decimal, so 12.34 s is reported as 12.3.
  const double seconds = std::round(held_s * 10) / 10;  // halves away from zero
  if (!hold.overrides.empty()) {
    std::string slots;
    // Builds a list such as "1 at 255, 2 at 0".
    for (const auto& [channel, level] : hold.overrides) {
      if (!slots.empty()) slots += ", ";
      slots += std::to_string(channel) + " at " + std::to_string(level);
    }
    return text::Sentence(text::Message("load-held-slots")
                              .arg("level", hold.level)
                              .arg("seconds", seconds)
                              .arg("count", static_cast<std::uint64_t>(hold.overrides.size()))
                              .arg("slots", std::move(slots)),
                          locale);
  }
  if (!hold.rested.empty()) {
    const auto rested = [&](std::uint16_t channel) {
      return std::any_of(hold.rested.begin(), hold.rested.end(),
                         [&](const load::RestedSlot& r) { return r.channel == channel; });
    };
    std::uint64_t others = 0;
    for (const auto& held : hold.hold.channels) {
      // Adds 1 for a channel that belongs to the fixture and isn't rested, else 0. Four held
      // channels, one of them rested and one without a fixture channel, give 2.
      others += held.fixture_channel && !rested(*held.fixture_channel);
    }
    return text::Sentence(text::Message("load-held-others")
                              .arg("level", hold.level)
                              .arg("seconds", seconds)
                              .arg("channels", others),
                          locale);
  }
  return text::Sentence(text::Message("load-held")
                            .arg("level", hold.level)
                            .arg("seconds", seconds)
                            .arg("channels", static_cast<std::uint64_t>(hold.hold.channels.size())),
                        locale);
}

std::optional<std::string> text_of(const std::optional<rdm::pid::text::Text>& text) {
  if (!text) return std::nullopt;
  return text->shown;
}

}  // namespace

// One poll, with the load's end checked before and after it. Without a load this is just
// poll_once(). With one, the poll gets a shorter deadline, and whatever it returns is passed on
// even when the load ends here.
MonitorSession::Events MonitorSession::poll(rdm::Controller& controller) {
  // Comes first so that a load whose time is up isn't kept on for another poll. After either call
  // has ended it, no bound is found below and the poll runs under the caller's own deadline.
  if (load_due(controller.clock())) end_load_with(controller, std::nullopt, locale);
  end_load_if_taken(controller);
  const auto bound = load_poll_deadline(controller.clock());
  if (!bound) return poll_once(controller);

  // The lambda ends the scope, and so restores the caller's deadline, before a load is ended
  // below; stopping the output must not run under the poll's short bound.
  Events outcome = [&] {
    DeadlineScope scope(controller, *bound);
    return poll_once(controller);
  }();
  if (!load) return outcome;
  if (outcome) {
    // Asked again because the poll itself may have used up the remaining time.
    if (load_due(controller.clock())) {
      end_load_with(controller, std::nullopt, locale);
    } else {
      end_load_if_taken(controller);
    }
  } else if (outcome.error().kind() == rdm::RdmError::Kind::Cancelled) {
    // A cancellation ends the load too, but is not listed as a problem in the report.
    end_load_with(controller, std::nullopt, locale);
  } else {
    // A probe left unanswered doesn't lead here: poll_once() records a silent sample and succeeds,
    // so the load runs on through the silence.
    end_load_with(controller,
                  poll::problem("load-poll-failed", uid, outcome.error().message(), locale),
                  locale);
  }
  return outcome;
}

void MonitorSession::end_load_if_taken(rdm::Controller& controller) {
  if (!load || controller.transport().held_dmx()) return;
  auto why = controller.transport().dmx_ended();
  // Without a stated reason for the missing output the load is left running, to end when due.
  if (!why) return;
  end_load_with(controller, poll::problem("load-output-taken", uid, std::move(*why), locale),
                locale);
}

// Ends the load and files its report; without a load it does nothing and returns null. The
// returned pointer leads into `loads`, which keeps ownership.
const load::LoadReport* MonitorSession::end_load_with(rdm::Controller& controller,
                                                      std::optional<text::Sentence> cause,
                                                      const text::Locale& sentences) {
  if (!load) return nullptr;
  load::LoadHold hold = std::move(*load);
  // Moving out of an optional leaves it engaged, so it is reset explicitly. From here on the
  // session has no load, and a second call returns null.
  load.reset();

  load::LoadReport report;
  if (cause) report.problems.push_back(std::move(*cause));
  // Must be read before the stop below, which would change the answer.
  const bool held = controller.transport().held_dmx().has_value();
  // A failed stop is noted as a problem, and the report is still completed.
  if (auto stopped = output::stop(controller, sentences); !stopped) {
    report.output_ended = false;
    report.problems.push_back(
        poll::problem("load-not-stopped", uid, stopped.error().message(), sentences));
  }
  const std::uint64_t now = findings::snapshot::unix_ms(controller);
  // An output still held lasted until now, even past its planned end; one already gone can't have
  // outlasted the plan. With a planned end of 10000 and now at 12000, the end is 12000 if held,
  // else 10000.
  report.ended_ms = held ? now : std::min(now, hold.ends_ms);

  // Clamped so that the subtraction below can't wrap and the span stays inside `samples`.
  const std::size_t first_sample = std::min(hold.first_sample, samples.size());
  const std::size_t first_event = std::min(hold.first_event, events.size());
  // A view, not a copy: `samples` must not grow or shrink until the report is done.
  const std::span<const LeanSample> driven(samples.data() + first_sample,
                                           samples.size() - first_sample);
  for (std::size_t i = first_event; i < events.size(); ++i) {
    report.events.push_back(events[i]);
    if (const auto* appeared = std::get_if<poll::StatusAppeared>(&events[i].delta)) {
      report.status_appeared.push_back(appeared->entry);
    }
  }
  report.movements = load::movements(hold.before, driven);
  report.outcome = load::verdict(report.movements, report.status_appeared.size());
  std::vector<std::uint64_t> round_trips;
  for (const auto& s : driven) {
    // Polls without a measured round trip, such as silent ones, are left out and not counted as 0.
    if (s.round_trip_us) round_trips.push_back(*s.round_trip_us);
  }
  report.round_trip = round_trip_of(round_trips);

  report.uid = uid;
  report.model = text_of(baseline.identity.model_description);
  report.device_label = text_of(baseline.identity.device_label);
  report.baseline_rollup = baseline.rollup;
  report.level = hold.level;
  report.slots = std::move(hold.slots);
  report.profile_plan = std::move(hold.profile_plan);
  // Copied, not moved like its neighbours, because held_note() still reads it.
  report.rested = hold.rested;
  report.started_ms = hold.started_ms;
  report.held_s = report.ended_ms > hold.started_ms
                      ? static_cast<double>(report.ended_ms - hold.started_ms) / 1000.0
                      : 0.0;
  report.polls = driven.size();
  report.notes = std::move(hold.notes);
  if (report.outcome == load::LoadOutcome::Moved) {
    report.notes.emplace_back(text::Message("load-correlation"), sentences);
  }
  report.notes.push_back(held_note(hold, report.held_s, sentences));
  report.summary = load::summarise(uid, report.movements, report.status_appeared.size(),
                                   report.outcome, sentences);
  // Moved only now: held_note() above counts these channels.
  report.hold = std::move(hold.hold);
  loads.push_back(std::move(report));
  return &loads.back();
}

}  // namespace veltrix::tasks::monitor
