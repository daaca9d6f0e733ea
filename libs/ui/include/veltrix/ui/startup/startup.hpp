#pragma once
// Startup: what the main window does when it first shows: the Help menu's
// search opens the help window, the interrupted work of earlier runs is read
// (and offered), the application log starts (an earlier internal failure is
// offered for a report), the backup scheduler starts, and then the scripted
// run's variables are dispatched. Unless they connect a line or the
// simulator, the bench connects the one USB DMX widget plugged in, or shows
// the connection dialog (after the interrupted-work sheet when that shows).
// The steps the dispatch starts begin once this action has returned.
//
//   run_startup(window, standard_steps(), process_environment());

#include <QtGui/QPalette>

#include "veltrix/ui/startup/script_run.hpp"
#include "veltrix/ui/startup/script_step.hpp"

namespace veltrix::ui {

class ContentView;

// The registered steps outlive the start-up (each started step holds a
// copy of its body).
void run_startup(ContentView& window, const ScriptSteps& steps, const ScriptEnvironment& environment);

// Every step of the scripted run this program has.
const ScriptSteps& standard_steps();

// The application's look: the desktop style's dark or light palette.
void apply_appearance(ScriptTarget::Appearance appearance);
// The palette of `appearance`, over the style's own `standard` palette.
QPalette appearance_palette(ScriptTarget::Appearance appearance, QPalette standard);

}  // namespace veltrix::ui
