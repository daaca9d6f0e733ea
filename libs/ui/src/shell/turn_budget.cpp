// TurnBudget: the turn's start taken from the first event the thread is
// handed after its event loop last went to wait.
//
// The dispatcher's own `awake` cannot serve: on the glib dispatcher a
// waiting round says it after the round, once its events were handled, so a
// turn counted from it counted the wait before it too, and a refresh due
// after any quiet spell was put off. `aboutToBlock` comes before the wait;
// the first event after it (a timer's, a posted one, input) opens the turn.

#include "veltrix/ui/shell/turn_budget.hpp"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QThread>
#include <optional>

namespace veltrix::ui {
namespace {

using Clock = std::chrono::steady_clock;

struct Followed {
  QAbstractEventDispatcher* dispatcher = nullptr;
  bool waited = true;  // the loop went to wait, and no event came since
  std::optional<Clock::time_point> opened;
  bool counted_spent = false;  // spend_rest in the turn opened
  unsigned long turn = 0;      // the turns opened so far
  bool each_pass = false;      // an EachPassATurn lives
};

Followed& followed() {
  thread_local Followed each;
  return each;
}

// Notes the first event handed to the thread after its loop went to wait.
class TurnOpener final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent*) override {
    Followed& mine = followed();
    if (mine.waited) {
      mine.waited = false;
      mine.opened = Clock::now();
      mine.counted_spent = false;
      ++mine.turn;
    }
    return false;
  }
};

}  // namespace

void TurnBudget::follow() {
  Followed& mine = followed();
  QAbstractEventDispatcher* now = QAbstractEventDispatcher::instance(QThread::currentThread());
  QCoreApplication* application = QCoreApplication::instance();
  if (!now || !application || now == mine.dispatcher) return;
  if (QThread::currentThread() != application->thread()) return;  // the GUI thread's alone
  mine.dispatcher = now;
  mine.waited = true;
  mine.opened.reset();
  mine.counted_spent = false;
  // The application's filters see every event of its own thread's objects;
  // the opener lives as long as the dispatcher it follows.
  application->installEventFilter(new TurnOpener(now));
  QObject::connect(now, &QAbstractEventDispatcher::aboutToBlock, now, [] { followed().waited = true; },
                   Qt::DirectConnection);
  // A pass that may not wait says `awake` as it begins (and a waiting one
  // once it is done, just before the next one's wait): heeded only where
  // asked for.
  QObject::connect(
      now, &QAbstractEventDispatcher::awake, now,
      [] {
        if (followed().each_pass) followed().waited = true;
      },
      Qt::DirectConnection);
}

unsigned long TurnBudget::turn() {
  follow();
  return followed().turn;
}

TurnBudget::EachPassATurn::EachPassATurn() {
  follow();
  followed().each_pass = true;
}

TurnBudget::EachPassATurn::~EachPassATurn() { followed().each_pass = false; }

std::optional<std::chrono::steady_clock::duration> TurnBudget::used() {
  follow();
  const Followed& mine = followed();
  if (!mine.opened) return std::nullopt;
  return Clock::now() - *mine.opened;
}

bool TurnBudget::spent() {
  const auto so_far = used();
  return so_far && (followed().counted_spent || *so_far > kShare);
}

void TurnBudget::spend_rest() {
  if (used()) followed().counted_spent = true;
}

}  // namespace veltrix::ui
