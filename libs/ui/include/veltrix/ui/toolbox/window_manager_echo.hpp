#pragma once
// WindowManagerEcho: when the X11 window manager has taken in what this
// program asked of it until now. A window manager handles what it is sent in
// the order it comes: a question it answers, sent after a window was mapped,
// moved or resized, is answered once its word on those has gone out. The
// question is `_NET_REQUEST_FRAME_EXTENTS` for a window of the program's own
// that is never shown (a manager answers it by setting the frame it would
// give on that window). A fit that waits for the manager's word on where a
// window stands waits no longer than the answer; without an answer (another
// window system, a manager that does not answer) it waits by time, as it
// would without this. GUI thread.
//
//   if (WindowManagerEcho* echo = WindowManagerEcho::instance()) asked_ = echo->ask();
//   ... connect(echo, &WindowManagerEcho::answered, ...): echo->answered_up_to() >= asked_

#include <cstdint>

#include <QtCore/QObject>

namespace veltrix::ui {

class WindowManagerEcho final : public QObject {
  Q_OBJECT

 public:
  // The program's one echo, made on first use; null off X11 or where the
  // window manager does not name the question in `_NET_SUPPORTED`.
  static WindowManagerEcho* instance();

  // Sends a question: its number, counted from 1.
  std::uint64_t ask();
  // The last question answered (0: none yet). A window manager answers in
  // order, so every question up to it is answered too.
  std::uint64_t answered_up_to() const { return answered_; }

 Q_SIGNALS:
  // Another question answered, signalled two turns of the event loop after
  // the answer came in: the window system's word that came before it (a
  // window's move, its resize) has reached the windows by then.
  void answered();

 private:
  class Listener;
  WindowManagerEcho(void* connection, std::uint32_t root, std::uint32_t question, std::uint32_t answer);
  void heard();

  void* connection_;
  std::uint32_t root_;
  std::uint32_t question_;
  std::uint32_t answer_;
  std::uint32_t window_ = 0;
  std::uint64_t asked_ = 0;
  std::uint64_t answered_ = 0;
};

}  // namespace veltrix::ui
