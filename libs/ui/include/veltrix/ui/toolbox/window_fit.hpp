#pragma once
// WindowFit: every window of the program whole within its screen's room
// (the available geometry: the desktop's panels left out), the window
// manager's frame (title bar and borders) counted. As a window shows it
// takes the size it asks for (its default size, or its content's for a
// dialog) held to the room, and its minimum is held there too: what does
// not fit scrolls inside it (`scrolling_content`). A window given one to
// open over, or made for a window (its parent: About), opens centred over
// that window's frame; a dialog of a window is placed over its parent (by
// the window manager on X11). Where the window system put it elsewhere (a
// free corner, the screen's corner), it is put over its window once it
// stands. As it grows or shrinks after that (content that arrives late, the
// text size) it stays centred over its window while it stands where it was
// placed; once the technician has moved it, it stays whole on the screen,
// moved the least that keeps it there. GUI thread.
//
//   keep_on_screen(wire_log, main_window);                  // a window of its own
//   keep_on_screen(summary, nullptr, FitSize::Content);     // a dialog of its window
//   QWidget* content = scrolling_content(line_plan);        // the window's layout goes here
//   auto* root = new QVBoxLayout(content);

#include <cstdint>
#include <functional>
#include <optional>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtGui/QWindow>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QWidget>

#include "veltrix/ui/toolbox/body_scroll.hpp"

namespace veltrix::ui {

// The room `window` has: its screen's available geometry (the primary
// screen's before it has one), or the room a test set.
QRect screen_room(const QWidget* window);

// Tests: every window is given `room` while this lives (a laptop's screen
// with the desktop's panel, on a platform that has no panels).
class ScreenRoomForTests {
 public:
  explicit ScreenRoomForTests(QRect room);
  ~ScreenRoomForTests();
  ScreenRoomForTests(const ScreenRoomForTests&) = delete;
  ScreenRoomForTests& operator=(const ScreenRoomForTests&) = delete;

 private:
  std::optional<QRect> before_;
};

// Kept: the window opens at the size it was given (its default);
// Content: at its content's size (a dialog as large as what it shows).
enum class FitSize { Kept, Content };

class WindowFit final : public QObject {
  Q_OBJECT

 public:
  // The height the window wants at its present width, given the height the
  // room leaves it; none: the size rule's.
  using FittedHeight = std::function<int(int room_height)>;

  WindowFit(QWidget* window, QWidget* over, FitSize size, FittedHeight fitted = {});

  // The window's size within the room now (before it is placed: a size
  // only; once placed, moved too where it must be to stay whole).
  void fit();
  // The width `wanted` holds to within the room, frame counted.
  int width_within(int wanted) const;
  // Whether the window stands and its fit waits for nothing more: the window
  // system's first report of it taken in, its word on the place last asked
  // for come (or no longer awaited), no fit queued. A tour looks at a window
  // once this holds.
  bool settled() const;

 Q_SIGNALS:
  // The window stands on the screen, its own frame now known: a width
  // worked out with the frame it was about to get is worked out again.
  void framed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Placement { Hidden, Awaited, Placed };
  void shown();
  // The frame counted round the window: the window manager's once known,
  // before that the one it is about to get.
  QMargins frame() const;
  QSize fitted_size(const QSize& room) const;
  void fit_later();
  // Centres the window, at `size`, over its window within `room`.
  void place_over(const QSize& size, const QMargins& frame, const QRect& room);
  // Asks for the window's geometry to be `placed`.
  void request(const QRect& placed);
  // Whether the window stands where it was placed over its window (or is on
  // its way there).
  bool stands_where_placed() const;
  bool at_placed_corner() const;
  // The window system reports the window standing at `geometry`: there at
  // last, or put elsewhere while on its way. (The widget takes the place
  // the program asks for at once: its own moves are no word of where the
  // window stands.)
  void reported(const QRect& geometry);
  // The window system's first report of where the window stands taken in:
  // placed, and put over its window where it was put elsewhere.
  void take_place();
  // Asks the window manager a question it answers once it has had its word
  // on what was asked before it (`WindowManagerEcho`), on X11.
  void ask_echo();
  // The window manager answered: its word on the place is in, where it was
  // awaited.
  void echoed();

  QWidget* window_;
  QPointer<QWidget> over_;
  FitSize size_;
  FittedHeight fitted_;
  Placement placement_ = Placement::Hidden;
  QPointer<QWindow> watched_;
  bool fit_pending_ = false;
  QRect placed_frame_;        // the frame as last placed over its window; none once hidden
  QDeadlineTimer placing_;    // until the window system has reported it there (expired: it stands)
  QMargins coming_frame_;     // the frame it is about to get, as it showed unframed
  std::uint64_t echo_asked_ = 0;  // the window manager's echo awaited (0: none)
};

// Fits `window` by the rules above; the fit is the window's child and ends with it.
WindowFit* keep_on_screen(QWidget* window, QWidget* over = nullptr, FitSize size = FitSize::Kept);
// The fit kept on `window`, null when none.
WindowFit* window_fit_of(const QWidget* window);

// A scroll area that asks for its content's whole size (its least size the
// scroll area's own): a window sized by its content fits it, a window given
// less scrolls it.
// A body scroll that scrolls sideways too.
class ContentScroll final : public BodyScroll {
 public:
  explicit ContentScroll(QWidget* parent);
  QSize sizeHint() const override;
};

// Puts `window`'s content in a scroll area that fills it and asks for the
// content's whole size: the window's layout goes on the returned widget, and
// a window smaller than the content's least size scrolls it, sideways too.
QWidget* scrolling_content(QWidget* window);

}  // namespace veltrix::ui
