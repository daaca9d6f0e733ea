#pragma once
// The window manager's frame as each window of the program wears it. On X11
// Qt takes a window's frame into the widget (`QWidget::frameGeometry`) only
// as the window moves or is resized; where it measured the frame while the
// window manager was still framing the window (no `_NET_FRAME_EXTENTS` set
// yet: the frame worked out from a frame window still 1 x 1, or none), the
// widget keeps that frame until the window next moves, and a window the
// manager leaves where it asked to stand never does. So every top-level
// widget takes its frame in again as the manager sets it
// (`follow_window_frames`, once, before the first window shows), and
// `window_manager_frame` tells the frame the manager says it gave. GUI
// thread.
//
//   follow_window_frames();
//   if (const auto frame = window_manager_frame(box)) ...  // the manager has framed it

#include <optional>

#include <QtCore/QMargins>
#include <QtWidgets/QWidget>

namespace veltrix::ui {

// From now on, on X11, each top-level widget of the program takes in the
// frame the window manager sets on its window; elsewhere nothing.
void follow_window_frames();

// The frame the X11 window manager says `window` (a top-level) wears, as it
// set it on the window, in the screen's pixels (not the program's: at a
// device pixel ratio of 2, twice the widget's); none off X11 or before it has.
std::optional<QMargins> window_manager_frame(const QWidget* window);

// Makes the top-level `window` take in the frame its window reports now.
void take_frame_in(QWidget* window);

}  // namespace veltrix::ui
