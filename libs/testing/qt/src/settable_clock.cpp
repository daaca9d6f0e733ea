/*
 * A clock for tests that stands still until advance() moves it: after() files a wait against the
 * current instant, and advance() finishes those that have come due.
 */
#include "veltrix/testing/qt/settable_clock.hpp"

#include <algorithm>

namespace veltrix::testing {

SettableClock::SettableClock(std::chrono::system_clock::time_point start) : now_(start) {}

QFuture<void> SettableClock::after(std::chrono::milliseconds duration) {
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QFuture<void> future = promise->future();
  if (duration.count() <= 0) {
    promise->finish();
  } else {
    waits_.push_back({now_ + duration, std::move(promise)});
  }
  return future;
}

std::size_t SettableClock::advance(std::chrono::milliseconds by) {
  now_ += by;
  std::vector<Wait> due;
  std::erase_if(waits_, [&](Wait& wait) {
    if (wait.due > now_) return false;
    due.push_back(std::move(wait));
    return true;
  });
  // Finished only once `waits_` is settled: a continuation may call after(), which adds to that
  // list.
  for (auto& wait : due) wait.promise->finish();
  return due.size();
}

}  // namespace veltrix::testing
