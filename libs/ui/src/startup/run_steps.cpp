/*
 * Runs a sweep and a channel walk by script, playing the part of the person who marks each result.
 * Both steps wait for the model to be idle between marks, because a mark or a move to the next
 * mode can start work. The sweep step loops over the modes until the sweep is done, while the
 * channel walk follows one fixed series of marks and can stop early at a named point. After each
 * wait the models are fetched again through the clock.
 */
#include "veltrix/ui/startup/run_steps.hpp"

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/ui/startup/script_values.hpp"
#include "veltrix/ui/startup/step_waits.hpp"
#include "veltrix/ui/toolbox/whole_number.hpp"

namespace veltrix::ui {
namespace {

using namespace std::chrono_literals;
using appmodel::SweepState;
using tasks::sweep::SweepCheck;

QCoro::Task<> sweep_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  auto ready = clock.until([&clock] { return idle_with_snapshot(*clock.facts(), *clock.readings()); }, 100ms);
  if (!co_await ready) co_return;
  clock.output_model()->open_sweep(std::string());
  // The sheet can be open before its personalities are known; the setup goes on only when they are
  // in.
  auto listed = clock.until(
      [&clock] {
        const appmodel::OutputModel& output = *clock.output_model();
        return !clock.facts()->busy() && output.sweep() && output.sweep()->personalities.has_value();
      },
      100ms);
  if (!co_await listed) co_return;

  // "load@30" gives the word load and 30 seconds. "setup" leaves the sheet open and untouched, and
  // an unknown word falls to the snapshot check.
  const QStringList parts = script_list(context.value, QLatin1Char('@'));
  const QString first = parts.value(0);
  if (first == QLatin1String("setup")) co_return;
  appmodel::OutputModel& output = *clock.output_model();
  if (auto sheet = output.sweep()) {
    if (first == QLatin1String("load")) {
      sheet->check = SweepCheck::Load;
      // A missing or unreadable number keeps the sheet's own seconds. The clamp comes before the
      // narrowing to int, so 5000000000 becomes INT_MAX and does not wrap.
      if (parts.size() >= 2)
        if (auto seconds = whole_number(parts.at(1)))
          // The sheet's own field; what reaches the engine is kept to 1–600 s by the model.
          sheet->seconds = static_cast<int>(std::clamp<std::int64_t>(*seconds, INT_MIN, INT_MAX));
    } else if (first == QLatin1String("walk") || first == QLatin1String("walk-open")) {
      sheet->check = SweepCheck::Walk;
    } else {
      sheet->check = SweepCheck::Snapshot;
    }
    output.edit_sweep_sheet(*sheet);
  }
  auto paused = clock.sleep(300ms);
  if (!co_await paused) co_return;
  clock.output_model()->run_sweep();
  // Only the walk check needs marks; the other checks run on without this step.
  if (!clock.output_model()->sweep() ||
      clock.output_model()->sweep()->check != SweepCheck::Walk)
    co_return;

  // Counts the modes already marked: the first is failed and all later ones pass, so a sweep of
  // three modes ends with fail, pass, pass.
  int moved_on = 0;
  for (;;) {
    // The model can go away between looks, so it is tested before anything is read from it.
    if (!clock.model()) co_return;
    if (auto sheet = clock.output_model()->sweep();
        sheet && sheet->phase == SweepState::Phase::Done)
      co_return;
    // Sleeping ahead of the test keeps each `continue` below from spinning without a pause.
    auto looked = clock.sleep(200ms);
    if (!co_await looked) co_return;
    appmodel::OutputModel& now = *clock.output_model();
    const auto& sheet = now.sweep();
    const auto& walk = now.channel_walk();
    if (!sheet || sheet->phase != SweepState::Phase::Walking || !walk || walk->running || !walk->view ||
        clock.facts()->busy())
      continue;
    // Stops at the first walk that is ready for a mark and leaves it open.
    if (context.value == QLatin1String("walk-open")) co_return;
    now.walk_mark(moved_on == 0 ? "fail" : "pass");
    // A pass can be met with a warning first; the second pass confirms it. The walk is looked up
    // again because the mark may have changed it.
    if (now.channel_walk() && now.channel_walk()->pass_warned) now.walk_mark("pass");
    auto idle = clock.until([&clock] { return !clock.facts()->busy(); }, 100ms);
    if (!co_await idle) co_return;
    ++moved_on;
    clock.output_model()->next_sweep_mode();
    auto idle_again = clock.until([&clock] { return !clock.facts()->busy(); }, 100ms);
    if (!co_await idle_again) co_return;
  }
}

// Up to 40 looks, 0.1 s apart, for an open walk that is not running on an idle model.
QCoro::Task<bool> settle(StepClock* clock) {
  auto settled = clock->until(
      [clock] {
        const appmodel::OutputModel& output = *clock->output_model();
        return output.channel_walk() && !output.channel_walk()->running && !clock->facts()->busy();
      },
      100ms, 40);
  // Running out of looks is not a failure: the result is dropped, and the caller hears only
  // whether the model is still there.
  co_await settled;
  co_return clock->model() != nullptr;
}

// The value names where to stop: "open" before any mark, "warned" after the first pass. "summary"
// goes through all marks and then finishes the walk; other values leave it open at the next level.
QCoro::Task<> channel_walk_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto slept = clock.sleep(1s);
  if (!co_await slept) co_return;
  // A walk opens only on a listed unit.
  auto listed = clock.until([&clock] { return selected_listed(*clock.facts()); }, 100ms);
  if (!co_await listed) co_return;
  // Up to 40 looks, 0.25 s apart, for the selected unit's reading.
  auto read = clock.until(
      [&clock] {
        const auto& uid = clock.facts()->selected_uid();
        return uid && clock.readings()->snapshots().contains(*uid);
      },
      250ms, 40);
  // The result is dropped on purpose of the flow: the walk opens even if no reading came in,
  // provided the model still exists.
  co_await read;
  if (!clock.model()) co_return;
  clock.output_model()->walk_channels(std::string());
  auto opened = settle(&clock);
  if (!co_await opened) co_return;
  if (context.value == QLatin1String("open")) co_return;
  clock.output_model()->walk_mark("pass");
  if (context.value == QLatin1String("warned")) co_return;
  // The second pass confirms the first, which may only have raised a warning.
  clock.output_model()->walk_mark("pass");
  auto confirmed = settle(&clock);
  if (!co_await confirmed) co_return;
  appmodel::OutputModel& output = *clock.output_model();
  // The note goes in before the mark, so it is there when the fail is taken.
  output.write_walk_note("Sticks between red and blue");
  output.walk_mark("fail");
  auto failed = settle(&clock);
  if (!co_await failed) co_return;
  clock.output_model()->walk_next_level();
  auto next = settle(&clock);
  if (!co_await next) co_return;
  if (context.value == QLatin1String("summary"))
    clock.output_model()->finish_channel_walk();
}

}  // namespace

void add_run_steps(ScriptSteps& steps) {
  steps.add("VELTRIX_AUTO_SWEEP", step_body<sweep_step>());
  steps.add("VELTRIX_AUTO_CHANNEL_WALK", step_body<channel_walk_step>());
}

}  // namespace veltrix::ui
