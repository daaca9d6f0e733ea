#pragma once
// The scripted steps that open the application's windows and write a
// problem report: the settings window on a tab (VELTRIX_AUTO_SETTINGS "1"
// for the AI Assistant tab, "general", "backups"), the About panel
// (VELTRIX_AUTO_ABOUT), the help window on a page or a search
// (VELTRIX_AUTO_HELP, _HELP_SEARCH), the licences window
// (VELTRIX_AUTO_LICENSES), and a problem report written into a folder
// (VELTRIX_AUTO_REPORT_PROBLEM, 2 s after the start once the line is open
// and nothing runs; the folder is made).

#include "veltrix/ui/startup/script_step.hpp"

namespace veltrix::ui {

void add_window_steps(ScriptSteps& steps);

}  // namespace veltrix::ui
