// TurnBudget: the turn's start taken from the event dispatcher's wake.

#include "veltrix/ui/shell/turn_budget.hpp"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QObject>
#include <QtCore/QThread>
#include <optional>

namespace veltrix::ui {
namespace {

using Clock = std::chrono::steady_clock;

struct Followed {
  QAbstractEventDispatcher* dispatcher = nullptr;
  std::optional<Clock::time_point> woke;
};

Followed& followed() {
  thread_local Followed each;
  return each;
}

}  // namespace

void TurnBudget::follow() {
  Followed& mine = followed();
  QAbstractEventDispatcher* now = QAbstractEventDispatcher::instance(QThread::currentThread());
  if (!now || now == mine.dispatcher) return;
  mine.dispatcher = now;
  mine.woke.reset();
  QObject::connect(now, &QAbstractEventDispatcher::awake, now, [] { followed().woke = Clock::now(); },
                   Qt::DirectConnection);
}

bool TurnBudget::spent() {
  follow();
  const Followed& mine = followed();
  return mine.woke && Clock::now() - *mine.woke > kShare;
}

}  // namespace veltrix::ui
