#pragma once
// The scripted step that watches the desktop's font (VELTRIX_AUTO_DESKTOP_FONT,
// a file relative to the program's folder): once the line's first unit is
// read it opens the rig sheet and writes down, as the program stands, the
// application's font, the main window's text and sidebar rows, the sheet's
// size and columns and what is cut in either; then again after every change
// of the application's font while it runs (the desktop's own settings
// changed), each record one line, a picture of both windows beside it.

#include "veltrix/ui/startup/script_step.hpp"

namespace veltrix::ui {

void add_desktop_font_steps(ScriptSteps& steps);

}  // namespace veltrix::ui
