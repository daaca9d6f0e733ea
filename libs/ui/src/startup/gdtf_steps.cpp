/*
 * Drives the GDTF and share sheets from script values, each step a coroutine that first waits for
 * no user action to run and then one second more. Later waits hold back a call until the action
 * before it has ended, and a wait that comes back false ends the step before it touches the model
 * again. The context's value picks how far a step goes.
 */
#include "veltrix/ui/startup/gdtf_steps.hpp"

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/ui/startup/step_waits.hpp"

namespace veltrix::ui {
namespace {

using namespace std::chrono_literals;
// A look for no user action running.
std::function<bool()> idle(const StepClock& clock) {
  // Holds the clock by reference, so the clock must outlive the wait; each step keeps it in its
  // own coroutine frame.
  return [&clock] { return !clock.facts()->busy(); };
}

QCoro::Task<> gdtf_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto idle_first = clock.until(idle(clock), 100ms);
  if (!co_await idle_first) co_return;
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  clock.library_model()->show_gdtf(std::nullopt);
  auto matched = clock.until(idle(clock), 100ms);
  if (!co_await matched) co_return;
  if (clock.line_open()) clock.library_model()->add_gdtf_samples();
  auto written = clock.until(idle(clock), 100ms);
  if (!co_await written) co_return;
  if (context.value == QLatin1String("report")) {
    clock.library_model()->close_gdtf();
  } else if (context.value == QLatin1String("library")) {
    clock.library_model()->show_gdtf_library(std::nullopt);
    auto loaded = clock.until(idle(clock), 100ms);
    co_await loaded;
  }
}

QCoro::Task<> share_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto idle_first = clock.until(idle(clock), 100ms);
  if (!co_await idle_first) co_return;
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  clock.library_model()->show_share(std::nullopt);
  if (context.value != QLatin1String("fetch")) co_return;
  // A share that is gone also ends this wait, which is why the sheet is tested again below.
  auto opened = clock.until(
      [&clock] { return !clock.library_model()->share() || !clock.library_model()->share()->busy; },
      200ms);
  if (!co_await opened) co_return;
  const auto& sheet = clock.library_model()->share();
  if (sheet && sheet->shortlist && !sheet->shortlist->candidates.empty())
    clock.library_model()->share_fetch(sheet->shortlist->candidates.front().entry.rid);
}

}  // namespace

void add_gdtf_steps(ScriptSteps& steps) {
  steps.add("VELTRIX_AUTO_GDTF", step_body<gdtf_step>());
  steps.add("VELTRIX_AUTO_SHARE", step_body<share_step>());
}

}  // namespace veltrix::ui
