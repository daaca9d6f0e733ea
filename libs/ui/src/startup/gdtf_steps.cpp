#include "veltrix/ui/startup/gdtf_steps.hpp"

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/ui/startup/step_waits.hpp"

namespace veltrix::ui {
namespace {

using namespace std::chrono_literals;
using appmodel::AppModel;

bool idle(AppModel& model) { return !model.busy(); }

QCoro::Task<> gdtf_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto idle_first = clock.until(idle, 100ms);
  if (!co_await idle_first) co_return;
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  clock.model()->library_model().show_gdtf(std::nullopt);
  auto matched = clock.until(idle, 100ms);
  if (!co_await matched) co_return;
  if (clock.model()->client()) clock.model()->library_model().add_gdtf_samples();
  auto written = clock.until(idle, 100ms);
  if (!co_await written) co_return;
  if (context.value == QLatin1String("report")) {
    clock.model()->library_model().set_gdtf(std::nullopt);
  } else if (context.value == QLatin1String("library")) {
    clock.model()->library_model().show_gdtf_library(std::nullopt);
    auto loaded = clock.until(idle, 100ms);
    co_await loaded;
  }
}

QCoro::Task<> share_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto idle_first = clock.until(idle, 100ms);
  if (!co_await idle_first) co_return;
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  clock.model()->library_model().show_share(std::nullopt);
  if (context.value != QLatin1String("fetch")) co_return;
  auto opened = clock.until(
      [](AppModel& m) { return !m.library_model().share() || !m.library_model().share()->busy; },
      200ms);
  if (!co_await opened) co_return;
  const auto& sheet = clock.model()->library_model().share();
  if (sheet && sheet->shortlist && !sheet->shortlist->candidates.empty())
    clock.model()->library_model().share_fetch(sheet->shortlist->candidates.front().entry.rid);
}

}  // namespace

void add_gdtf_steps(ScriptSteps& steps) {
  steps.add("VELTRIX_AUTO_GDTF", step_body<gdtf_step>());
  steps.add("VELTRIX_AUTO_SHARE", step_body<share_step>());
}

}  // namespace veltrix::ui
