#pragma once
// Where a window stands on the screen, its frame (the window manager's
// title bar and borders) counted: a frame centred over another window's,
// a frame moved the least that keeps it whole within the screen's room,
// and the margins the window manager's frame adds round a window.
//
//   const QMargins margins = window_frame_margins(sheet);
//   const QRect frame = frame_kept_within(sheet->geometry().marginsAdded(margins), room);
//   sheet->setGeometry(frame.marginsRemoved(margins));

#include <QtCore/QMargins>
#include <QtCore/QRect>
#include <QtCore/QSize>

class QWidget;

namespace veltrix::ui {

// A frame of `size` centred over the frame `over`, kept within `room`.
QRect frame_centred_over(const QRect& over, const QSize& size, const QRect& room);

// `frame` moved the least that puts it inside `room`. One larger than the
// room keeps its top-left corner at the room's, so that its title bar and
// its close button stay in reach.
QRect frame_kept_within(const QRect& frame, const QRect& room);

// The margins of the window manager's frame round `window`: its own once
// the window manager has framed it; before that those of the window it
// belongs to, else those of the active window, which wear the same
// decorations; none where no window is framed (offscreen, or before any
// window shows).
QMargins window_frame_margins(const QWidget* window);

}  // namespace veltrix::ui
