#pragma once
// The keys that close a window: Ctrl+W in every window of the program (and
// the desktop's own close key where it has another), and Escape in the
// windows that only show something (help, settings, the rig sheet, the
// licences). A window that holds its place while its work runs refuses the
// close as it refuses its title bar's. GUI thread.

#include <QtWidgets/QWidget>

namespace veltrix::ui {

enum class EscapeCloses : bool { No, Yes };

void add_close_keys(QWidget* window, EscapeCloses escape);

}  // namespace veltrix::ui
