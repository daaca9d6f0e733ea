/*
 * Reads wall time for now(), and ends waits by finishing a promise from Qt timers, so the waiting
 * thread needs a running event loop. Waits under 30 s take one timer; longer ones recheck a
 * boot-time deadline, so time spent suspended counts.
 */
#include "veltrix/appmodel/model_clock.hpp"

#include <QtCore/QPromise>
#include <QtCore/QTimer>
#include <algorithm>
#include <memory>

#include <time.h>

namespace veltrix::appmodel {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kLongWait{30000};
constexpr milliseconds kDeadlineLook{1000};

// Time since boot, suspend included.
milliseconds since_boot() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return milliseconds(std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
}

void finish_at(std::shared_ptr<QPromise<void>> promise, milliseconds deadline) {
  milliseconds left = deadline - since_boot();
  if (left.count() <= 0) {
    promise->finish();
    return;
  }
  // With 45000 ms left this looks again in 1000 ms; with 400 left, in 400. After a resume past the
  // deadline, the next look finishes the promise.
  QTimer::singleShot(std::min(left, kDeadlineLook),
                     [promise, deadline] { finish_at(promise, deadline); });
}

}  // namespace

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
  if (duration < kLongWait)
    QTimer::singleShot(duration, [promise] { promise->finish(); });
  else
    finish_at(promise, since_boot() + duration);
  return future;
}

}  // namespace veltrix::appmodel
