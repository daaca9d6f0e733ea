#pragma once
// The frame the window manager is about to put round a window that has not
// been mapped yet, so that a window fitted to its screen as it first shows
// counts its title bar and borders before the window manager has framed it,
// and is not resized (and painted again) once it has. On X11 the window
// manager is asked (`_NET_REQUEST_FRAME_EXTENTS`) as the window gets its
// native window (`ask_coming_frame`, which WindowFit calls), or else as it
// shows, and its answer awaited at most a few milliseconds from the asking;
// where none comes (another window system, a manager that
// does not answer), the frame the last framed window of this run wore. GUI
// thread.
//
//   if (frame.isNull()) frame = coming_frame_margins(window);

#include <QtCore/QMargins>
#include <chrono>
#include <QtWidgets/QWidget>
#include <optional>

namespace veltrix::ui {

// The frame `window` is about to get, as above; none where nothing is known.
QMargins coming_frame_margins(QWidget* window);

// Asks the window manager now for the frame `window` (not yet shown) is
// about to get, so that its answer is in, or nearly, by the time the window
// shows. Without a window manager that answers, nothing.
void ask_coming_frame(QWidget* window);

// Notes `frame`, the one a window was framed with, for the windows that
// show after it.
void note_frame_margins(const QMargins& frame);

// Whether a window's own frame counts only once it is exposed (a test's
// window system framing windows as they map, as X11 does).
bool framed_once_exposed_for_tests();

// Tests: while this lives, the window manager's answer is `answer` (none:
// no answer), whatever the window system, and a window's own frame is
// known only once the window is exposed, as on X11.
class ComingFrameForTests {
 public:
  explicit ComingFrameForTests(std::optional<QMargins> answer);
  ~ComingFrameForTests();
  ComingFrameForTests(const ComingFrameForTests&) = delete;
  ComingFrameForTests& operator=(const ComingFrameForTests&) = delete;

 private:
  std::optional<std::optional<QMargins>> before_;
  std::optional<QMargins> noted_before_;
};

// Tests: while this lives, the window manager answers `answer` (none: it
// never answers) `after` it was asked, on a clock of the test's own that
// moves on only by `pass` and by the waiting, which is counted here. As on
// X11, a window's own frame is known only once the window is exposed.
class ComingFrameWaitsForTests {
 public:
  ComingFrameWaitsForTests(std::optional<QMargins> answer, std::chrono::microseconds after);
  ~ComingFrameWaitsForTests();
  ComingFrameWaitsForTests(const ComingFrameWaitsForTests&) = delete;
  ComingFrameWaitsForTests& operator=(const ComingFrameWaitsForTests&) = delete;

  // The time the program takes between two steps.
  void pass(std::chrono::microseconds time);

  int asked = 0;
  std::chrono::microseconds waited{0};

 private:
  std::optional<QMargins> noted_before_;
};

}  // namespace veltrix::ui
