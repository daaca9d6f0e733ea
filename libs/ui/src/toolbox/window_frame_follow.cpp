// Each window's frame taken in as the X11 window manager sets it.

#include "veltrix/ui/toolbox/window_frame_follow.hpp"

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QMoveEvent>
#include <QtGui/QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#if VELTRIX_UI_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include "toolbox/x_reply.hpp"
#endif

namespace veltrix::ui {
namespace {

#if VELTRIX_UI_XCB

xcb_connection_t* frame_connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t frame_extents_atom(xcb_connection_t* x) {
  static const xcb_atom_t atom = x11::atom(x, "_NET_FRAME_EXTENTS");
  return atom;
}

// Hears the manager set a frame among the program's X11 events; Qt goes on
// handling them as it would (it marks the window's frame to be read again),
// and the widget takes the frame in once it has.
class FrameListener final : public QAbstractNativeEventFilter {
 public:
  explicit FrameListener(xcb_atom_t extents) : extents_(extents) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != QByteArrayLiteral("xcb_generic_event_t")) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (changed->atom != extents_) return false;
    QWidget* window = QWidget::find(static_cast<WId>(changed->window));
    if (!window || !window->isWindow()) return false;
    QMetaObject::invokeMethod(
        window, [framed = QPointer<QWidget>(window)] { if (framed) take_frame_in(framed); }, Qt::QueuedConnection);
    return false;
  }

 private:
  xcb_atom_t extents_;
};
#endif

}  // namespace

void follow_window_frames() {
#if VELTRIX_UI_XCB
  static bool following = false;
  if (following) return;
  xcb_connection_t* x = frame_connection();
  if (!x) return;
  const xcb_atom_t extents = frame_extents_atom(x);
  if (extents == XCB_ATOM_NONE) return;
  following = true;
  static FrameListener listener(extents);
  QCoreApplication::instance()->installNativeEventFilter(&listener);
#endif
}

std::optional<QMargins> window_manager_frame(const QWidget* window) {
#if VELTRIX_UI_XCB
  xcb_connection_t* x = frame_connection();
  if (!x || !window || !window->internalWinId()) return std::nullopt;
  const xcb_atom_t extents = frame_extents_atom(x);
  if (extents == XCB_ATOM_NONE) return std::nullopt;
  const x11::XReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      x, xcb_get_property(x, 0, static_cast<xcb_window_t>(window->internalWinId()), extents, XCB_ATOM_CARDINAL, 0, 4),
      nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) return std::nullopt;
  // left, right, top, bottom
  const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]), static_cast<int>(sides[1]),
                  static_cast<int>(sides[3]));
#else
  (void)window;
  return std::nullopt;
#endif
}

void take_frame_in(QWidget* window) {
  QWindow* handle = window ? window->windowHandle() : nullptr;
  if (!handle || !handle->handle() || !window->isVisible()) return;
  // A move to where it stands: the widget takes the window's frame in anew
  // (and, standing where it stood, is told of no move).
  QMoveEvent still(handle->position(), handle->position());
  QCoreApplication::sendEvent(handle, &still);
}

}  // namespace veltrix::ui
