// WindowFit: windows held whole within their screen's room.

#include "veltrix/ui/toolbox/window_fit.hpp"

#include <QtCore/QEvent>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <chrono>

#include "veltrix/ui/toolbox/coming_frame.hpp"
#include "veltrix/ui/toolbox/window_frame_follow.hpp"
#include "veltrix/ui/toolbox/window_manager_echo.hpp"
#include "veltrix/ui/toolbox/sheet_placement.hpp"

namespace veltrix::ui {
namespace {

// How long a window exposed on X11 waits for the window manager to say
// where it placed it before it takes the place it knows.
constexpr std::chrono::milliseconds kWindowManagerWord{300};

std::optional<QRect>& room_for_tests() {
  static std::optional<QRect> room;
  return room;
}

bool on_x11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// A dialog of a window: the window manager (or the dialog itself) places it over its parent.
bool placed_over_parent(const QWidget* window) {
  return window->parentWidget() && (window->windowType() == Qt::Dialog || window->windowType() == Qt::Sheet);
}

// How far a window's corner may stand from where the program placed it and
// still count as standing there (not moved by the technician).
constexpr int kStillOverSlack = 3;

// How long a window asked to stand somewhere waits for the window system to
// report it there: until then a report of another place is the window
// manager's (its own placement, or its word on an earlier request that
// crossed the last one), and the request goes again; after it, the window
// stands where it was put, by the window manager or the technician.
constexpr std::chrono::milliseconds kPlacingWord{1000};

}  // namespace

QRect screen_room(const QWidget* window) {
  if (room_for_tests()) return *room_for_tests();
  const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

ScreenRoomForTests::ScreenRoomForTests(QRect room) : before_(room_for_tests()) { room_for_tests() = room; }

ScreenRoomForTests::~ScreenRoomForTests() { room_for_tests() = before_; }

WindowFit::WindowFit(QWidget* window, QWidget* over, FitSize size, FittedHeight fitted)
    : QObject(window), window_(window), over_(over), size_(size), fitted_(std::move(fitted)) {
  setObjectName(QStringLiteral("windowFit"));
  window->installEventFilter(this);
  follow_window_frames();
  if (on_x11())
    if (WindowManagerEcho* echo = WindowManagerEcho::instance())
      connect(echo, &WindowManagerEcho::answered, this, &WindowFit::echoed);
}

int WindowFit::width_within(int wanted) const {
  const QRect room = screen_room(over_ ? over_.data() : window_);
  if (room.isEmpty()) return wanted;
  QMargins frame = this->frame();
  // On X11, where the window manager has set no frame on the window yet, Qt
  // works its frame out from the window it is a child of on the server
  // against the geometry Qt last asked for, and keeps that until the window
  // is configured again: taken while the window manager is still framing it
  // (the window already in its frame, the frame not yet grown from its first
  // 1 x 1), the right side comes out as 1 less the window's width, and the
  // width wanted passed unheld. A frame takes room, never gives it: such a
  // frame counts as the one its window wears, the same decorations.
  const auto gives_room = [](const QMargins& sides) {
    return sides.left() < 0 || sides.right() < 0 || sides.top() < 0 || sides.bottom() < 0;
  };
  if (gives_room(frame)) {
    const QWidget* parent = window_->parentWidget();
    const QMargins theirs = parent ? window_frame_margins(parent->window()) : QMargins();
    frame = gives_room(theirs) ? QMargins() : theirs;
  }
  return std::min(wanted, room.width() - frame.left() - frame.right());
}

QSize WindowFit::fitted_size(const QSize& room) const {
  QSize wanted = window_->size();
  if (size_ == FitSize::Content) {
    if (QLayout* layout = window_->layout()) {
      layout->activate();
      wanted = layout->hasHeightForWidth()
                   ? QSize(window_->width(), layout->totalHeightForWidth(window_->width()))
                   : layout->totalSizeHint();
    } else {
      wanted = window_->sizeHint();
    }
    // A window whose width is fixed keeps it.
    if (window_->minimumWidth() == window_->maximumWidth()) wanted.setWidth(window_->width());
  }
  if (fitted_) wanted.setHeight(fitted_(room.height()));
  return wanted.boundedTo(room).expandedTo(window_->minimumSize()).boundedTo(window_->maximumSize());
}

QMargins WindowFit::frame() const {
  const QMargins known = window_frame_margins(window_);
  return known.isNull() ? coming_frame_ : known;
}

void WindowFit::shown() {
  // Not framed yet, nor any window it belongs to: the frame it is about to
  // get, so that it shows at the size it keeps once framed.
  coming_frame_ = window_frame_margins(window_).isNull() ? coming_frame_margins(window_) : QMargins();
  const QMargins frame = this->frame();
  const QRect room = screen_room(over_ ? over_.data() : window_);
  if (!room.isEmpty()) {
    const QSize inner = room.size().shrunkBy(frame);
    // The least the window takes is held to the room as well: what is
    // larger scrolls inside it.
    if (window_->minimumWidth() > inner.width() || window_->minimumHeight() > inner.height())
      window_->setMinimumSize(window_->minimumSize().boundedTo(inner));
    const QSize size = fitted_size(inner);
    // A window of a window (a dialog, About) opens over that window. A
    // dialog is placed over it by the dialog itself or the window manager;
    // once it stands, it is put there if it was not.
    if (!over_ && window_->parentWidget()) over_ = window_->parentWidget()->window();
    const bool centred = over_ && over_->isVisible() && !placed_over_parent(window_);
    if (centred) {
      // Placed by the program: centred over the window it opens over, whole
      // on the screen (on X11 a place given before the window maps goes out
      // as the one the user chose, which openbox keeps).
      place_over(size, frame, room);
    } else if (size != window_->size()) {
      window_->resize(size);  // a size only: the window manager (or the dialog) places it
    }
  }
  placement_ = Placement::Awaited;
  if (QWindow* handle = window_->windowHandle(); handle && watched_ != handle) {
    handle->installEventFilter(this);
    watched_ = handle;
  }
}

void WindowFit::fit() {
  const QMargins frame = this->frame();
  const QRect room = screen_room(over_ ? over_.data() : window_);
  if (room.isEmpty()) return;
  const QSize inner = room.size().shrunkBy(frame);
  if (placement_ != Placement::Placed || !window_->isVisible()) {
    // Not placed yet: a size only, where the window follows its content.
    if (fitted_ || size_ == FitSize::Content) {
      const QSize size = fitted_size(inner);
      if (size != window_->size()) window_->resize(size);
    }
    return;
  }
  const QSize size = fitted_ || size_ == FitSize::Content
                         ? fitted_size(inner)
                         : window_->size().boundedTo(inner).expandedTo(window_->minimumSize());
  // Where it still stands as the program placed it (its content arrived
  // after it showed, the text grew), it stays centred over its window at its
  // new size; moved by the technician, it grows from where they put it.
  if (stands_where_placed()) {
    place_over(size, frame, room);
  } else {
    request(frame_kept_within(QRect(window_->geometry().topLeft(), size).marginsAdded(frame), room)
                .marginsRemoved(frame));
  }
}

void WindowFit::place_over(const QSize& size, const QMargins& frame, const QRect& room) {
  const QRect target = frame_centred_over(over_->frameGeometry(), size.grownBy(frame), room);
  const QRect placed = target.marginsRemoved(frame);
  if (target != placed_frame_) {
    // A new place: the window system's word on it is awaited (on X11 the
    // window manager's may still come where the window already stands).
    // The same place asked again waits no longer than the first request.
    placed_frame_ = target;
    if (on_x11() || placed != window_->geometry()) {
      placing_.setRemainingTime(kPlacingWord);
    } else {
      placing_ = QDeadlineTimer();
    }
  }
  request(placed);
}

void WindowFit::request(const QRect& placed) {
  // Whatever is asked of a window that stands (or nothing, where it stands
  // there already), the window manager's answer to a question after it says
  // its word on it has come.
  const auto echo_after = qScopeGuard([this] {
    if (on_x11() && placement_ == Placement::Placed && !placing_.hasExpired()) ask_echo();
  });
  // Size and place in one request: a resize and then a move reach the window
  // manager as two, and it may place the first before the second arrives.
  if (placed != window_->geometry()) {
    window_->setGeometry(placed);
  } else if (QWindow* handle = window_->windowHandle();
             handle && window_->isVisible() && handle->geometry().size() != placed.size()) {
    // The widget holds the size, the window system another: a resize asked
    // for while the window manager placed the window at the size it was
    // mapped with. Its word for that size, the last the window had heard,
    // brings the widget no resize, so the request goes again, to the window.
    handle->setGeometry(placed);
  }
}

bool WindowFit::settled() const {
  return placement_ == Placement::Placed && !fit_pending_ && placing_.hasExpired();
}

bool WindowFit::stands_where_placed() const {
  if (!over_ || !over_->isVisible() || placed_frame_.isNull()) return false;
  // Still on its way there, or there: grown or shrunk by its layout, a
  // window keeps its top-left corner.
  return !placing_.hasExpired() || at_placed_corner();
}

bool WindowFit::at_placed_corner() const {
  return (window_->frameGeometry().topLeft() - placed_frame_.topLeft()).manhattanLength() <= kStillOverSlack;
}

void WindowFit::reported(const QRect& geometry) {
  if (placed_frame_.isNull() || placing_.hasExpired()) return;
  const QPoint asked = placed_frame_.marginsRemoved(frame()).topLeft();
  if ((geometry.topLeft() - asked).manhattanLength() <= kStillOverSlack) {
    placing_ = QDeadlineTimer();  // there: from now on a move is the technician's
  } else {
    fit_later();  // the window manager's word on another place: asked again
  }
}

void WindowFit::fit_later() {
  if (fit_pending_) return;
  fit_pending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        fit_pending_ = false;
        fit();
      },
      Qt::QueuedConnection);
}

bool WindowFit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    switch (event->type()) {
      case QEvent::WinIdChange:
        // Its native window made, on its way to the screen: the window
        // manager is asked now which frame it will get, and answers while
        // the window is laid out, before it shows.
        if (window_->internalWinId() && !window_->isVisible() && window_frame_margins(window_).isNull())
          ask_coming_frame(window_);
        break;
      case QEvent::Show:
        if (!event->spontaneous()) shown();
        break;
      case QEvent::Hide:
        if (!event->spontaneous()) {
          placement_ = Placement::Hidden;
          placed_frame_ = QRect();
          placing_ = QDeadlineTimer();
          echo_asked_ = 0;
        }
        break;
      case QEvent::LayoutRequest:
      case QEvent::Resize:
        // After the layout has answered: the window's least size may have grown with it.
        if (placement_ == Placement::Placed || fitted_ || size_ == FitSize::Content) fit_later();
        break;
      default:
        break;
    }
  } else if (watched == watched_ && placement_ == Placement::Placed &&
             (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
    reported(static_cast<QWindow*>(watched)->geometry());
  } else if (watched == watched_ && placement_ == Placement::Awaited) {
    // The window system's first report of where the window stands, once it
    // is mapped: from then on the window may move itself, its frame now
    // known. The report reaches the window here before the widget has taken
    // it in, so the fit looks once it has (`take_place`).
    const bool answers = on_x11() && WindowManagerEcho::instance();
    if (event->type() == QEvent::Move && !answers) {
      QMetaObject::invokeMethod(this, [this] { take_place(); }, Qt::QueuedConnection);
    } else if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      // On X11 the window can be exposed before the window manager's word on
      // where it put it (a move) arrives: the place known then is the one Qt
      // asked for, not the one it got. Where no move comes (put just where
      // it asked), it takes its place as it stands: once the window manager
      // has answered what was asked after the expose, else after a while.
      // A manager that answers has by then framed and placed the window
      // whole (it maps a window only once it has), its frame set on it and
      // its word on the place gone out: a move reported before that may
      // come while it is still framing the window, the frame Qt measures
      // then a frame window not yet grown (or none), and the window is not
      // placed by it.
      if (answers) ask_echo();
      QTimer::singleShot(answers ? kPlacingWord : on_x11() ? kWindowManagerWord : std::chrono::milliseconds(0), this,
                         [this] { take_place(); });
    }
  }
  return QObject::eventFilter(watched, event);
}

void WindowFit::take_place() {
  if (placement_ != Placement::Awaited || !window_->isVisible()) return;
  placement_ = Placement::Placed;
  take_frame_in(window_);  // the widget's frame the one the window wears now
  if (const QWindow* handle = window_->windowHandle()) note_frame_margins(handle->frameMargins());
  Q_EMIT framed();  // its owner's rules that count the frame look again before it is placed
  if (placement_ != Placement::Placed || !window_->isVisible()) return;
  if (const QRect room = screen_room(over_.data()); over_ && over_->isVisible() && !room.isEmpty()) {
    // A window manager that placed it by its own rule (openbox's smart
    // placement takes a free corner, and a dialog placed before its
    // window was framed lands at the screen's corner) is overruled,
    // before the technician has had a moment to move it: over its
    // window, its frame now known. Where the window manager's word
    // comes later still, the window is put there again.
    const QMargins frame = this->frame();
    placed_frame_ = QRect();  // placed anew, its frame now known
    place_over(window_->size(), frame, room);
  }
  fit();
}

void WindowFit::ask_echo() {
  if (WindowManagerEcho* echo = WindowManagerEcho::instance()) echo_asked_ = echo->ask();
}

void WindowFit::echoed() {
  const WindowManagerEcho* echo = WindowManagerEcho::instance();
  if (!echo || echo_asked_ == 0 || echo->answered_up_to() < echo_asked_) return;
  echo_asked_ = 0;
  if (placement_ == Placement::Awaited) {
    take_place();
  } else if (placement_ == Placement::Placed && !fit_pending_ && !placing_.hasExpired()) {
    // The window manager's word on the place last asked for has come, and
    // it was no other place: there it stands.
    placing_ = QDeadlineTimer();
  }
}

ContentScroll::ContentScroll(QWidget* parent) : BodyScroll(QStringLiteral("windowScroll"), parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QSize ContentScroll::sizeHint() const {
  const QWidget* content = widget();
  if (!content) return QScrollArea::sizeHint();
  QSize wanted = content->sizeHint().expandedTo(content->minimumSize());
  // Room for the scroll bar a window held short of the content shows, so
  // that it does not cut the content's width too.
  if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) wanted.rwidth() += verticalScrollBar()->sizeHint().width();
  return wanted;
}

WindowFit* keep_on_screen(QWidget* window, QWidget* over, FitSize size) {
  if (WindowFit* kept = window_fit_of(window)) return kept;
  return new WindowFit(window, over, size);
}

WindowFit* window_fit_of(const QWidget* window) {
  return window ? window->findChild<WindowFit*>(QStringLiteral("windowFit"), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget* scrolling_content(QWidget* window) {
  auto* frame = new QVBoxLayout(window);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->setSpacing(0);
  auto* scroll = new ContentScroll(window);
  auto* content = new QWidget(scroll);
  content->setObjectName(QStringLiteral("windowContent"));
  scroll->hold(content);
  frame->addWidget(scroll);
  return content;
}

}  // namespace veltrix::ui
