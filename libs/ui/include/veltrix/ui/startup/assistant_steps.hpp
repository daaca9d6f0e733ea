#pragma once
// The scripted step that captures the selected unit's model file and offers
// it in the model-file sheet (VELTRIX_AUTO_MODEL "1", a second after the
// start); with no unit selected, or none on a line, nothing opens.

#include "veltrix/ui/startup/script_step.hpp"

namespace veltrix::ui {

void add_assistant_steps(ScriptSteps& steps);

}  // namespace veltrix::ui
