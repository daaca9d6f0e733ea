// The frame a window is about to get: asked of the X11 window manager, else
// the last one seen.

#include "veltrix/ui/toolbox/coming_frame.hpp"

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

#if VELTRIX_UI_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include "toolbox/x_reply.hpp"
#endif

namespace veltrix::ui {
namespace {

// How long the window manager's answer is awaited, from the moment it was
// asked: a manager that answers does so within a millisecond or two; one
// that does not (or gets no core on a busy machine) costs the window's
// first show no more than this, well within a frame, and the window is
// fitted as it would be without it. A window asked as its native window
// was made has had the time Qt took to lay it out before it shows, and
// seldom waits at all.
constexpr std::chrono::microseconds kAnswerWait{8000};
constexpr std::chrono::microseconds kLookAgain{500};
using Clock = std::chrono::steady_clock;

// Set: the answer a test gives.
std::optional<std::optional<QMargins>>& answer_for_tests() {
  static std::optional<std::optional<QMargins>> answer;
  return answer;
}

std::optional<QMargins>& last_noted() {
  static std::optional<QMargins> noted;
  return noted;
}

// A test's window manager: it answers `after` its asking, on a clock of the
// test's own that only the waiting moves on.
struct TestManager {
  std::optional<QMargins> answer;
  std::chrono::microseconds after{0};
  Clock::time_point now{};
  std::map<const QWidget*, Clock::time_point> asked_at;
  ComingFrameWaitsForTests* seen = nullptr;
};

std::optional<TestManager>& test_manager() {
  static std::optional<TestManager> manager;
  return manager;
}

// When each window not yet shown was asked, and the native window it was
// asked for (a window made again, or another at the same address, was not
// asked); forgotten as it shows. A window made and never shown is held
// here until the bound is reached.
struct Asked {
  Clock::time_point at;
  WId native = 0;
};

std::map<const QWidget*, Asked>& asked_windows() {
  static std::map<const QWidget*, Asked> asked;
  return asked;
}

// The window system's side of the asking, a test's manager where one stands.
class Asking {
 public:
  virtual ~Asking() = default;
  // Whether the window manager says it answers the request.
  virtual bool answers(QWidget* window) = 0;
  // The frame the window manager has set on the window, if it has.
  virtual std::optional<QMargins> answer(QWidget* window) = 0;
  virtual void ask(QWidget* window) = 0;
  virtual Clock::time_point now() { return Clock::now(); }
  virtual void pause() { std::this_thread::sleep_for(kLookAgain); }
};

class TestAsking final : public Asking {
 public:
  explicit TestAsking(TestManager& manager) : manager_(manager) {}
  bool answers(QWidget*) override { return true; }
  std::optional<QMargins> answer(QWidget* window) override {
    const auto asked = manager_.asked_at.find(window);
    if (asked == manager_.asked_at.end() || manager_.now < asked->second + manager_.after) return std::nullopt;
    return manager_.answer;
  }
  void ask(QWidget* window) override {
    manager_.asked_at.emplace(window, manager_.now);
    if (manager_.seen) ++manager_.seen->asked;
  }
  Clock::time_point now() override { return manager_.now; }
  void pause() override {
    manager_.now += kLookAgain;
    if (manager_.seen) manager_.seen->waited += kLookAgain;
  }

 private:
  TestManager& manager_;
};

#if VELTRIX_UI_XCB
using x11::atom;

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

class X11Asking final : public Asking {
 public:
  // None off X11, or before the window has its native window.
  static std::unique_ptr<X11Asking> of(QWidget* window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* x = x11 ? x11->connection() : nullptr;
    if (!x || !window->windowHandle() || !window->windowHandle()->handle()) return nullptr;
    const FrameAtoms& atoms = frame_atoms(x);
    if (atoms.request == XCB_ATOM_NONE || atoms.extents == XCB_ATOM_NONE) return nullptr;
    return std::unique_ptr<X11Asking>(new X11Asking(x, atoms, static_cast<xcb_window_t>(window->winId())));
  }

  // Whether the manager names the request in its `_NET_SUPPORTED` on the
  // root window.
  bool answers(QWidget*) override {
    if (atoms_.supported == XCB_ATOM_NONE || root() == XCB_WINDOW_NONE) return false;
    const x11::XReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        x_, xcb_get_property(x_, 0, root_, atoms_.supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
      if (atoms[i] == atoms_.request) return true;
    return false;
  }

  std::optional<QMargins> answer(QWidget*) override {
    const x11::XReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        x_, xcb_get_property(x_, 0, id_, atoms_.extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
      return std::nullopt;
    // left, right, top, bottom
    const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]), static_cast<int>(sides[1]),
                    static_cast<int>(sides[3]));
  }

  // Sent and not awaited: the manager sets the property in its own time.
  void ask(QWidget*) override {
    if (root() == XCB_WINDOW_NONE) return;
    xcb_client_message_event_t ask;
    std::memset(&ask, 0, sizeof ask);
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = id_;
    ask.type = atoms_.request;
    xcb_send_event(x_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(x_);
  }

 private:
  X11Asking(xcb_connection_t* x, const FrameAtoms& atoms, xcb_window_t id) : x_(x), atoms_(atoms), id_(id) {}

  xcb_window_t root() {
    if (root_ == XCB_WINDOW_NONE)
      if (const x11::XReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x_, xcb_query_tree(x_, id_), nullptr));
          tree)
        root_ = tree->root;
    return root_;
  }

  xcb_connection_t* x_;
  const FrameAtoms& atoms_;
  xcb_window_t id_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
};
#endif

// The asking for `window`: the test's manager, else the X11 window
// manager's; none where there is neither.
std::unique_ptr<Asking> asking_for(QWidget* window) {
  if (test_manager()) return std::make_unique<TestAsking>(*test_manager());
#if VELTRIX_UI_XCB
  return X11Asking::of(window);
#else
  (void)window;
  return nullptr;
#endif
}

// Drawn without a frame, or filling the screen: none to come.
bool frame_comes(const QWidget* top) {
  return !top->windowFlags().testFlag(Qt::FramelessWindowHint) &&
         !(top->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

constexpr std::size_t kAskedHeld = 64;

std::optional<QMargins> asked_of_window_manager(QWidget* window) {
  std::map<const QWidget*, Asked>& asked = asked_windows();
  const auto earlier = asked.find(window);
  std::optional<Clock::time_point> asked_at;
  if (earlier != asked.end()) {
    if (earlier->second.native == window->internalWinId()) asked_at = earlier->second.at;
    asked.erase(earlier);
  }
  const std::unique_ptr<Asking> asking = asking_for(window);
  if (!asking || !asking->answers(window)) return std::nullopt;
  // Set already: answered since it was asked, or framed before (shown,
  // hidden, shown again).
  if (std::optional<QMargins> known = asking->answer(window)) return known;
  if (!asked_at) {
    asking->ask(window);
    asked_at = asking->now();
  }
  // Looked at again until it is there or the wait since the asking is over.
  const Clock::time_point until = *asked_at + kAnswerWait;
  while (asking->now() < until) {
    asking->pause();
    if (std::optional<QMargins> answer = asking->answer(window)) return answer;
  }
  return std::nullopt;
}

}  // namespace

QMargins coming_frame_margins(QWidget* window) {
  if (!window) return {};
  QWidget* top = window->window();
  if (!frame_comes(top)) return {};
  std::optional<QMargins> answer = answer_for_tests() ? *answer_for_tests() : asked_of_window_manager(top);
  if (answer) {
    note_frame_margins(*answer);
    return *answer;
  }
  return last_noted().value_or(QMargins());
}

void ask_coming_frame(QWidget* window) {
  if (!window || window->isVisible()) return;
  QWidget* top = window->window();
  if (answer_for_tests() || !frame_comes(top)) return;
  std::map<const QWidget*, Asked>& asked = asked_windows();
  if (const auto earlier = asked.find(top); earlier != asked.end() && earlier->second.native == top->internalWinId())
    return;
  const std::unique_ptr<Asking> asking = asking_for(top);
  if (!asking) return;
  if (asked.size() >= kAskedHeld) asked.clear();
  asking->ask(top);
  asked[top] = Asked{asking->now(), top->internalWinId()};
}

bool framed_once_exposed_for_tests() {
  return answer_for_tests().has_value() || test_manager().has_value();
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

ComingFrameWaitsForTests::ComingFrameWaitsForTests(std::optional<QMargins> answer, std::chrono::microseconds after)
    : noted_before_(last_noted()) {
  test_manager() = TestManager{answer, after, Clock::time_point{}, {}, this};
  asked_windows().clear();
  last_noted().reset();
}

ComingFrameWaitsForTests::~ComingFrameWaitsForTests() {
  test_manager().reset();
  asked_windows().clear();
  last_noted() = noted_before_;
}

void ComingFrameWaitsForTests::pass(std::chrono::microseconds time) {
  if (test_manager()) test_manager()->now += time;
}

}  // namespace veltrix::ui
