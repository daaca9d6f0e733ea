// Frames centred over a window and kept within the screen; the window
// manager's frame margins.

#include "veltrix/ui/toolbox/sheet_placement.hpp"

#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <algorithm>

#include "veltrix/ui/toolbox/coming_frame.hpp"

namespace veltrix::ui {

QRect frame_centred_over(const QRect& over, const QSize& size, const QRect& room) {
  QRect frame(QPoint(0, 0), size);
  frame.moveCenter(over.center());
  return frame_kept_within(frame, room);
}

QRect frame_kept_within(const QRect& frame, const QRect& room) {
  QRect kept = frame;
  // The far edges first, then the near ones: a frame larger than the room
  // ends at its top-left corner.
  if (kept.right() > room.right()) kept.moveRight(room.right());
  if (kept.bottom() > room.bottom()) kept.moveBottom(room.bottom());
  if (kept.left() < room.left()) kept.moveLeft(room.left());
  if (kept.top() < room.top()) kept.moveTop(room.top());
  return kept;
}

namespace {

// The margins of `window`'s own frame; none until the window manager has put one round it.
QMargins own_frame_margins(const QWidget* window) {
  if (!window || !window->isVisible()) return {};
  if (const QWindow* handle = window->windowHandle())
    if (handle->isExposed() || !framed_once_exposed_for_tests()) return handle->frameMargins();
  return {};
}

}  // namespace

QMargins window_frame_margins(const QWidget* window) {
  if (!window) return {};
  const QWidget* top = window->window();
  if (const QMargins own = own_frame_margins(top); !own.isNull()) return own;
  if (const QWidget* parent = top->parentWidget())
    if (const QMargins theirs = own_frame_margins(parent->window()); !theirs.isNull()) return theirs;
  if (const QWidget* active = QApplication::activeWindow(); active && active != top)
    return own_frame_margins(active);
  return {};
}

}  // namespace veltrix::ui
