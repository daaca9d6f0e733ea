#pragma once
// The scripted step that tours the program (VELTRIX_AUTO_TOUR, the file it
// writes, relative to the working folder): once the line's first report is
// in, it opens every window and sheet the menus offer, one at a time, looks
// at each (within the work area and over the main window, no pane that
// scrolls sideways, no text cut without an ellipsis, an access key on every
// button and menu item, every tab), keeps a picture of each beside the file,
// and closes each with Escape or Ctrl+W. The file holds one line per window
// ("window NAME WxH+X+Y in ..."), one per fault ("fault NAME: what") and
// "tour done" at the end. The value may name several files, comma-separated,
// each toured in turn, and each "dark=FILE" or "light=FILE" after the first
// in that look, taken on while the program runs:
//   VELTRIX_AUTO_APPEARANCE=light VELTRIX_AUTO_TOUR=light=a/tour.txt,dark=b/tour.txt

#include "veltrix/ui/startup/script_step.hpp"

namespace veltrix::ui {

void add_tour_steps(ScriptSteps& steps);

}  // namespace veltrix::ui
