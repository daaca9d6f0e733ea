#pragma once
// The scripted steps of the runs a technician watches: the mode sweep
// (VELTRIX_AUTO_SWEEP: "setup", "load@N", "walk", "walk-open", else a
// snapshot sweep) and the channel walk (VELTRIX_AUTO_CHANNEL_WALK: "open",
// "warned", "summary", else the whole sequence left open). A walked sweep
// judges its first mode's channel as failed and every later one as passed.

#include "veltrix/ui/startup/script_step.hpp"

namespace veltrix::ui {

void add_run_steps(ScriptSteps& steps);

}  // namespace veltrix::ui
