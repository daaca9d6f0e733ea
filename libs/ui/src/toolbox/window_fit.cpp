// WindowFit: windows held whole within their screen's room.

#include "veltrix/ui/toolbox/window_fit.hpp"

#include <QtCore/QEvent>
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
}

int WindowFit::width_within(int wanted) const {
  const QRect room = screen_room(over_ ? over_.data() : window_);
  if (room.isEmpty()) return wanted;
  const QMargins frame = window_frame_margins(window_);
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

void WindowFit::shown() {
  const QMargins frame = window_frame_margins(window_);
  const QRect room = screen_room(over_ ? over_.data() : window_);
  if (!room.isEmpty()) {
    const QSize inner = room.size().shrunkBy(frame);
    // The least the window takes is held to the room as well: what is
    // larger scrolls inside it.
    if (window_->minimumWidth() > inner.width() || window_->minimumHeight() > inner.height())
      window_->setMinimumSize(window_->minimumSize().boundedTo(inner));
    const QSize size = fitted_size(inner);
    const bool centred = over_ && over_->isVisible() && !placed_over_parent(window_);
    // A dialog is placed over its parent's window by the dialog itself or
    // the window manager; once it stands, it is put there if it was not.
    if (placed_over_parent(window_) && !over_) over_ = window_->parentWidget()->window();
    if (centred) {
      // Placed by the program: centred over the window it opens over, whole on the screen.
      const QRect placed = frame_centred_over(over_->frameGeometry(), size.grownBy(frame), room);
      window_->setGeometry(placed.marginsRemoved(frame));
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
  const QMargins frame = window_frame_margins(window_);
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
  const QRect placed =
      frame_kept_within(QRect(window_->geometry().topLeft(), size).marginsAdded(frame), room).marginsRemoved(frame);
  // Size and place in one request: a resize and then a move reach the window
  // manager as two, and it may place the first before the second arrives.
  if (placed != window_->geometry()) {
    window_->setGeometry(placed);
  } else if (QWindow* handle = window_->windowHandle(); handle && handle->geometry().size() != placed.size()) {
    // The widget holds the size, the window system another: a resize asked
    // for while the window manager placed the window at the size it was
    // mapped with. Its word for that size, the last the window had heard,
    // brings the widget no resize, so the request goes again, to the window.
    handle->setGeometry(placed);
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
      case QEvent::Show:
        if (!event->spontaneous()) shown();
        break;
      case QEvent::Hide:
        if (!event->spontaneous()) placement_ = Placement::Hidden;
        break;
      case QEvent::LayoutRequest:
      case QEvent::Resize:
        // After the layout has answered: the window's least size may have grown with it.
        if (placement_ == Placement::Placed || fitted_ || size_ == FitSize::Content) fit_later();
        break;
      default:
        break;
    }
  } else if (watched == watched_ && placement_ == Placement::Awaited) {
    // The window system's first report of where the window stands, once it
    // is mapped: from then on the window may move itself, its frame now
    // known. The report reaches the window here before the widget has taken
    // it in, so the fit looks once it has.
    const auto settle = [this] {
      if (placement_ != Placement::Awaited || !window_->isVisible()) return;
      placement_ = Placement::Placed;
      if (over_ && over_->isVisible()) {
        // A window manager that placed it by its own rule (openbox's smart
        // placement takes a free corner, and a dialog placed before its
        // window was framed lands at the screen's corner) is overruled once,
        // before the technician has had a moment to move it: over its
        // window, its frame now known.
        const QMargins frame = window_frame_margins(window_);
        const QRect room = screen_room(over_.data());
        const QRect placed = frame_centred_over(over_->frameGeometry(), window_->frameGeometry().size(), room);
        if (!room.isEmpty() && placed != window_->frameGeometry()) window_->setGeometry(placed.marginsRemoved(frame));
      }
      fit();
    };
    if (event->type() == QEvent::Move) {
      QMetaObject::invokeMethod(this, settle, Qt::QueuedConnection);
    } else if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      // On X11 the window can be exposed before the window manager's word on
      // where it put it (a move) arrives: the place known then is the one Qt
      // asked for, not the one it got. Where no move comes (put just where
      // it asked), it takes its place as it stands.
      QTimer::singleShot(on_x11() ? kWindowManagerWord : std::chrono::milliseconds(0), this, settle);
    }
  }
  return QObject::eventFilter(watched, event);
}

ContentScroll::ContentScroll(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("windowScroll"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setFocusPolicy(Qt::NoFocus);
  viewport()->setAutoFillBackground(false);
}

void ContentScroll::hold(QWidget* content) {
  setWidget(content);
  content->installEventFilter(this);
}

bool ContentScroll::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
  return QScrollArea::eventFilter(watched, event);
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
