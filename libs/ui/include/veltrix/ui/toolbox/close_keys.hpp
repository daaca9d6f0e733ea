#pragma once
// The keys of every window of the program, in one place: Ctrl+W closes it
// (and the desktop's own close key where it has another), Escape too where
// the window gives Escape no meaning of its own (a dialog's Escape is its
// Cancel, which closes it; the line plan's steps back), and its buttons have
// access keys (`give_access_keys`), given again as it shows and as its
// buttons change. A window that holds its place while its work runs refuses
// the close as it refuses its title bar's. GUI thread.
//
//   add_close_keys(help_window, EscapeCloses::Yes);
//   add_close_keys(sheet, EscapeCloses::No);  // a dialog: Escape is already its Cancel

#include <QtWidgets/QWidget>

namespace veltrix::ui {

enum class EscapeCloses : bool { No, Yes };

void add_close_keys(QWidget* window, EscapeCloses escape);

}  // namespace veltrix::ui
