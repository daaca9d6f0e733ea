#pragma once
// A text field of a few lines (a shop's name and contact, a note) takes Tab
// as a line does: Tab moves on to the next control and Shift+Tab back, and
// a tab that comes in another way (pasted, dropped) becomes a space, so the
// field never holds one. A code or log editor keeps its tabs and is not
// given this. GUI thread.
//
//   tab_moves_on(note_);

class QPlainTextEdit;

namespace veltrix::ui {

void tab_moves_on(QPlainTextEdit* field);

}  // namespace veltrix::ui
