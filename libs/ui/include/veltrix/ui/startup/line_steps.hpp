#pragma once
// The scripted steps of the first line and its units: the rig selection
// (VELTRIX_AUTO_SIM "rig": a universe row and the rig filter), the line
// overview (VELTRIX_AUTO_UNIVERSE "line"), selecting a unit
// (VELTRIX_AUTO_UID), leaving units alone (VELTRIX_AUTO_LEAVE), stopping
// an assistant's drive (VELTRIX_AUTO_AGENT_STOP), reading every unit
// (VELTRIX_AUTO_SCAN_ALL), stopping a read (VELTRIX_AUTO_READ_STOP) and
// stopping a discovery (VELTRIX_AUTO_DISCOVERY_STOP).

#include "veltrix/ui/startup/script_step.hpp"

namespace veltrix::ui {

void add_line_steps(ScriptSteps& steps);

}  // namespace veltrix::ui
