/*
 * Holds one pool for the whole process, starts a pool's threads ahead of need, and waits for the
 * shared pool up to a deadline.
 */
#include "veltrix/client/line/background_pool.hpp"

#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

namespace veltrix::client {

QThreadPool& background_pool() {
  // Never destroyed, because a QThreadPool's destructor would wait for its jobs without a limit.
  static QThreadPool* const pool = [] {
    auto* made = new QThreadPool;
    made->setObjectName(QStringLiteral("background"));
    made->setMaxThreadCount(
        std::clamp(QThread::idealThreadCount(), kBackgroundThreadsLeast, kBackgroundThreadsMost));
    return made;
  }();
  return *pool;
}

int make_pool_threads(QThreadPool& pool, int most) {
  // A negative expiry keeps idle threads, so those made here are still there later.
  pool.setExpiryTimeout(-1);
  const int count = std::clamp(pool.maxThreadCount(), 1, std::max(most, 1));
  pool.setMaxThreadCount(count);
  auto started = std::make_shared<QSemaphore>();
  auto go = std::make_shared<QSemaphore>();
  for (int i = 0; i < count; ++i)
    pool.start([started, go] {
      started->release();
      (void)go->tryAcquire(1, 2000);
    });
  int made = 0;
  while (made < count && started->tryAcquire(1, made == 0 ? 1000 : 200)) ++made;
  go->release(count);
  // If 4 were asked for and 2 reported in time, the limit drops to 2.
  if (made < count) pool.setMaxThreadCount(std::max(made, 1));
  return pool.maxThreadCount();
}

bool end_background_pool(std::chrono::steady_clock::time_point deadline) {
  // Rounded up so that a rest under a millisecond still waits; a passed deadline becomes 0 below,
  // as a negative time would wait forever.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  const std::int64_t most = std::numeric_limits<int>::max();
  return background_pool().waitForDone(static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, most)));
}

}  // namespace veltrix::client
