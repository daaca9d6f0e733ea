#pragma once
// The application's windows: each one's identifier, title, default size and
// smallest content size, in declaration order. The main window has no
// identifier; the others open only when asked for by identifier, once each.

#include <optional>
#include <span>

#include <QtCore/QSize>
#include <QtCore/QString>

namespace veltrix::ui {

struct WindowSpec {
  const char* id;     // "" for the main window
  const char* title;  // "" where the window's own content titles it
  QSize default_size;
  std::optional<QSize> minimum_size;
  bool restored;  // follows the desktop's restoration (false: never reopened at launch)
};

std::span<const WindowSpec> window_table();
// The window of the identifier; none for an unknown one.
const WindowSpec* find_window(QString id);

}  // namespace veltrix::ui
