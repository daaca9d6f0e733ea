#pragma once
// The desktops of a technician with poor sight, for view tests: the
// desktop's font at 14 and 16 pt, each at text size 1.5 and 2.0; and what
// a control needs to be drawn whole.

#include <QtGui/QFont>
#include <QtWidgets/QWidget>
#include <string>

namespace veltrix::ui::testing_desktops {

struct LargeDesktop {
  int points;    // the desktop's font, DejaVu Sans
  double scale;  // the program's text size
  QFont font() const { return QFont(QStringLiteral("DejaVu Sans"), points); }
  std::string name() const { return std::to_string(points) + " pt at " + std::to_string(scale).substr(0, 3); }
};

inline constexpr LargeDesktop kLargeDesktops[] = {{14, 1.5}, {14, 2.0}, {16, 1.5}, {16, 2.0}};

// "" when `widget` is as large as it asks to be; else what it has of that.
inline std::string cut_of(const QWidget* widget) {
  const QSize needs = widget->sizeHint();
  if (widget->width() >= needs.width() && widget->height() >= needs.height()) return {};
  return std::to_string(widget->width()) + "x" + std::to_string(widget->height()) + " of " +
         std::to_string(needs.width()) + "x" + std::to_string(needs.height());
}

}  // namespace veltrix::ui::testing_desktops
