// a_later_turn: a zero timer of the event loop's, finishing a promise.

#include "later_turn.hpp"

#include <qcoro/qcorofuture.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <QtCore/QTimer>
#include <memory>

namespace veltrix::appmodel {

QCoro::Task<> a_later_turn() {
  auto turned = std::make_shared<QPromise<void>>();
  turned->start();
  // A timer object, not QTimer::singleShot: a single shot of no time is a
  // queued call. Kept by the application, so one the loop never reaches
  // goes with it.
  auto* timer = new QTimer(QCoreApplication::instance());
  timer->setSingleShot(true);
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, timer, [turned, timer] {
    turned->finish();
    timer->deleteLater();
  });
  timer->start();
  QFuture<void> done = turned->future();
  co_await done;
}

}  // namespace veltrix::appmodel
