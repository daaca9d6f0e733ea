/*
 * A one-time event that many futures can wait on. The mutex orders future against come: a waiter
 * is either queued before the list is taken or finds come_ set and finishes at once.
 */
#include "veltrix/client/line/moment.hpp"

#include <utility>

namespace veltrix::client {

// Waiters still queued are finished here, so none is left waiting for a moment that is gone.
Moment::~Moment() { come(); }

QFuture<void> Moment::future() const {
  QPromise<void> waiter;
  waiter.start();
  QFuture<void> future = waiter.future();
  {
    const std::lock_guard<std::mutex> held(mutex_);
    if (!come_) {
      waiting_.push_back(std::move(waiter));
      return future;
    }
  }
  waiter.finish();
  return future;
}

void Moment::come() {
  std::vector<QPromise<void>> told;
  {
    const std::lock_guard<std::mutex> held(mutex_);
    if (come_) return;
    come_ = true;
    told = std::move(waiting_);
  }
  // Outside the lock: a waiter's continuation runs here, and may ask for another.
  for (QPromise<void>& waiter : told) waiter.finish();
}

bool Moment::has_come() const {
  const std::lock_guard<std::mutex> held(mutex_);
  return come_;
}

}  // namespace veltrix::client
