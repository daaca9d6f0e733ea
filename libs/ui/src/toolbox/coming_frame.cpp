// The frame a window is about to get: asked of the X11 window manager, else
// the last one seen.

#include "veltrix/ui/toolbox/coming_frame.hpp"

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#if VELTRIX_UI_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace veltrix::ui {
namespace {

// How long the window manager's answer is awaited: a manager that answers
// does so within a millisecond or two; one that does not (or gets no core
// on a busy machine) costs the window's first show no more than this, well
// within a frame, and the window is fitted as it would be without it.
constexpr std::chrono::milliseconds kAnswerWait{8};

// Set: the answer a test gives.
std::optional<std::optional<QMargins>>& answer_for_tests() {
  static std::optional<std::optional<QMargins>> answer;
  return answer;
}

std::optional<QMargins>& last_noted() {
  static std::optional<QMargins> noted;
  return noted;
}

#if VELTRIX_UI_XCB
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyOf = std::unique_ptr<Reply, FreeReply>;

xcb_atom_t atom(xcb_connection_t* x, const char* name) {
  const ReplyOf<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The names the asking takes, interned once for the program's one
// connection (an atom keeps its number as long as the X server runs), so a
// window's first show asks the server only what may have changed.
struct FrameAtoms {
  xcb_atom_t supported = XCB_ATOM_NONE;
  xcb_atom_t request = XCB_ATOM_NONE;
  xcb_atom_t extents = XCB_ATOM_NONE;
};

const FrameAtoms& frame_atoms(xcb_connection_t* x) {
  static const FrameAtoms atoms{atom(x, "_NET_SUPPORTED"), atom(x, "_NET_REQUEST_FRAME_EXTENTS"),
                                atom(x, "_NET_FRAME_EXTENTS")};
  return atoms;
}

// Whether the window manager says it answers the request (its
// `_NET_SUPPORTED` on the root window names it).
bool answers(xcb_connection_t* x, xcb_window_t root, xcb_atom_t supported, xcb_atom_t request) {
  if (supported == XCB_ATOM_NONE) return false;
  const ReplyOf<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      x, xcb_get_property(x, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
  if (!reply || reply->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  for (int i = 0; i < count; ++i)
    if (atoms[i] == request) return true;
  return false;
}

std::optional<QMargins> frame_extents(xcb_connection_t* x, xcb_window_t window,
                                      xcb_atom_t extents) {
  const ReplyOf<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      x, xcb_get_property(x, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
    return std::nullopt;
  // left, right, top, bottom
  const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                  static_cast<int>(sides[1]), static_cast<int>(sides[3]));
}

std::optional<QMargins> asked_of_window_manager(QWidget* window) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* x = x11 ? x11->connection() : nullptr;
  if (!x || !window->windowHandle() || !window->windowHandle()->handle()) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const ReplyOf<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(x, xcb_query_tree(x, id), nullptr));
  if (!tree) return std::nullopt;
  const FrameAtoms& atoms = frame_atoms(x);
  const xcb_atom_t request = atoms.request;
  const xcb_atom_t extents = atoms.extents;
  if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE ||
      !answers(x, tree->root, atoms.supported, request))
    return std::nullopt;
  // Set already: the window was framed before (shown, hidden, shown again).
  if (std::optional<QMargins> known = frame_extents(x, id, extents)) return known;

  xcb_client_message_event_t ask;
  std::memset(&ask, 0, sizeof ask);
  ask.response_type = XCB_CLIENT_MESSAGE;
  ask.format = 32;
  ask.window = id;
  ask.type = request;
  xcb_send_event(x, 0, tree->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&ask));
  xcb_flush(x);
  // The manager sets the property on the window in its own time: looked at
  // again until it is there or the wait is over.
  const auto until = std::chrono::steady_clock::now() + kAnswerWait;
  while (true) {
    if (std::optional<QMargins> answer = frame_extents(x, id, extents)) return answer;
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}
#else
std::optional<QMargins> asked_of_window_manager(QWidget*) {
  return std::nullopt;
}
#endif

}  // namespace

QMargins coming_frame_margins(QWidget* window) {
  if (!window) return {};
  // Drawn without a frame, or filling the screen: none to come.
  const QWidget* top = window->window();
  if (top->windowFlags().testFlag(Qt::FramelessWindowHint) ||
      (top->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    return {};
  std::optional<QMargins> answer =
      answer_for_tests() ? *answer_for_tests() : asked_of_window_manager(window->window());
  if (answer) {
    note_frame_margins(*answer);
    return *answer;
  }
  return last_noted().value_or(QMargins());
}

bool framed_once_exposed_for_tests() {
  return answer_for_tests().has_value();
}

void note_frame_margins(const QMargins& frame) {
  if (!frame.isNull()) last_noted() = frame;
}

ComingFrameForTests::ComingFrameForTests(std::optional<QMargins> answer)
    : before_(answer_for_tests()), noted_before_(last_noted()) {
  answer_for_tests() = answer;
  last_noted().reset();
}

ComingFrameForTests::~ComingFrameForTests() {
  answer_for_tests() = before_;
  last_noted() = noted_before_;
}

}  // namespace veltrix::ui
