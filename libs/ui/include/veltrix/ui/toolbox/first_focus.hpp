#pragma once
// Where the keyboard goes when a sheet or a step of it shows: to the control
// the technician types in first. That is the one the sheet names when it is
// shown and enabled; else the first shown, enabled text field in the focus
// chain (a line, a number box, an editable list or an editable text); else
// the shown, enabled default button, so that Return does the sheet's work;
// else the first control that takes the keyboard at all. GUI thread.

#include <QtWidgets/QWidget>

namespace veltrix::ui {

// The control, null when `window` holds none that takes the keyboard.
QWidget* first_focus(QWidget* window, QWidget* preferred = nullptr);
// Puts the keyboard there (the window's focus when it is not active yet);
// returns the control.
QWidget* focus_first(QWidget* window, QWidget* preferred = nullptr);

}  // namespace veltrix::ui
