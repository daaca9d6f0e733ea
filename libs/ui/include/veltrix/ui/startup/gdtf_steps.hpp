#pragma once
// The scripted steps of the GDTF sheets: VELTRIX_AUTO_GDTF opens the
// selected unit's GDTF match sheet, writes the simulator's sample files into
// the GDTF folder while a line is connected (whatever the value) and matches
// every unit again, then closes the sheet ("report"), puts the GDTF library
// sheet in its place ("library") or leaves it open (any other text, compared
// exactly). VELTRIX_AUTO_SHARE opens the GDTF Share sheet and, for "fetch",
// once its first step has ended (looked at every 0.2 s), downloads the first
// entry of the unit's shortlist as listed.

#include "veltrix/ui/startup/script_step.hpp"

namespace veltrix::ui {

void add_gdtf_steps(ScriptSteps& steps);

}  // namespace veltrix::ui
