/*
 * Registers a scripted step that waits one second, then asks the library model to contribute a
 * profile.
 */
#include "veltrix/ui/startup/assistant_steps.hpp"

#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/ui/startup/step_waits.hpp"

namespace veltrix::ui {
namespace {

using namespace std::chrono_literals;

QCoro::Task<> model_file_step(StepHost host, StepContext) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  // A false result from the sleep ends the step here, before the library model is dereferenced.
  if (!co_await settled) co_return;
  // The Contribute Model command for the selected unit.
  clock.library_model()->contribute_profile(std::nullopt);
}

}  // namespace

void add_assistant_steps(ScriptSteps& steps) {
  steps.add("VELTRIX_AUTO_MODEL", step_body<model_file_step>());
}

}  // namespace veltrix::ui
