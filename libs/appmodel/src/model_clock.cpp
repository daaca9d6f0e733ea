#include "veltrix/appmodel/model_clock.hpp"

#include <QtCore/QPromise>
#include <QtCore/QTimer>
#include <memory>

namespace veltrix::appmodel {

std::chrono::system_clock::time_point SystemModelClock::now() const {
  return std::chrono::system_clock::now();
}

QFuture<void> SystemModelClock::after(std::chrono::milliseconds duration) {
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QFuture<void> future = promise->future();
  if (duration.count() <= 0) {
    promise->finish();
    return future;
  }
  QTimer::singleShot(duration, [promise] { promise->finish(); });
  return future;
}

}  // namespace veltrix::appmodel
