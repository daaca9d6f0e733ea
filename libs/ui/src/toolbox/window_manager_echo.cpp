// The X11 window manager's echo: a question asked about a window that never
// shows, answered in the order of everything asked before it.

#include "veltrix/ui/toolbox/window_manager_echo.hpp"

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

#if VELTRIX_UI_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include "toolbox/x_reply.hpp"
#endif

namespace veltrix::ui {

#if VELTRIX_UI_XCB
namespace {

using x11::atom;

bool names(xcb_connection_t* x, xcb_window_t root, xcb_atom_t list, xcb_atom_t wanted) {
  const x11::XReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(x, xcb_get_property(x, 0, root, list, XCB_ATOM_ATOM, 0, 4096), nullptr));
  if (!reply || reply->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  for (int i = 0; i < count; ++i)
    if (atoms[i] == wanted) return true;
  return false;
}

}  // namespace

// Hears the answers among the program's X11 events; Qt goes on handling
// them as it would.
class WindowManagerEcho::Listener final : public QAbstractNativeEventFilter {
 public:
  explicit Listener(WindowManagerEcho* echo) : echo_(echo) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != QByteArrayLiteral("xcb_generic_event_t")) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (changed->window == echo_->window_ && changed->atom == echo_->answer_) echo_->heard();
    return false;
  }

 private:
  WindowManagerEcho* echo_;
};
#endif

WindowManagerEcho* WindowManagerEcho::instance() {
#if VELTRIX_UI_XCB
  static WindowManagerEcho* echo = [] () -> WindowManagerEcho* {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* x = x11 ? x11->connection() : nullptr;
    if (!x) return nullptr;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const xcb_atom_t supported = atom(x, "_NET_SUPPORTED");
    const xcb_atom_t question = atom(x, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t answer = atom(x, "_NET_FRAME_EXTENTS");
    if (!screen || question == XCB_ATOM_NONE || answer == XCB_ATOM_NONE ||
        !names(x, screen->root, supported, question))
      return nullptr;
    // Kept for the program's run, as its one connection is.
    return new WindowManagerEcho(x, screen->root, question, answer);
  }();
  return echo;
#else
  return nullptr;
#endif
}

WindowManagerEcho::WindowManagerEcho(void* connection, std::uint32_t root, std::uint32_t question,
                                     std::uint32_t answer)
    : connection_(connection), root_(root), question_(question), answer_(answer) {
#if VELTRIX_UI_XCB
  auto* x = static_cast<xcb_connection_t*>(connection_);
  // Input only, never mapped: nothing shows, and the manager never frames it.
  window_ = xcb_generate_id(x);
  const std::uint32_t events[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
  xcb_create_window(x, XCB_COPY_FROM_PARENT, window_, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, events);
  xcb_flush(x);
  static Listener* listener = nullptr;
  if (!listener) {
    listener = new Listener(this);
    QCoreApplication::instance()->installNativeEventFilter(listener);
  }
#endif
}

std::uint64_t WindowManagerEcho::ask() {
#if VELTRIX_UI_XCB
  auto* x = static_cast<xcb_connection_t*>(connection_);
  xcb_client_message_event_t question;
  std::memset(&question, 0, sizeof question);
  question.response_type = XCB_CLIENT_MESSAGE;
  question.format = 32;
  question.window = window_;
  question.type = question_;
  xcb_send_event(x, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&question));
  xcb_flush(x);
#endif
  return ++asked_;
}

void WindowManagerEcho::heard() {
  if (answered_ >= asked_) return;  // the manager's own setting, not an answer
  ++answered_;
  // Two turns on: the window system's events heard before the answer are
  // taken in by then (Qt hands a move on to its window a turn after it
  // reads it).
  QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, [this] { Q_EMIT answered(); }); });
}

}  // namespace veltrix::ui
