#pragma once
// PoolHeld: every thread of a pool held until `release`. Held on Qt's
// shared pool, a drawing that hands its fill to that pool in stripes and
// waits for them (Qt's painter does so for a long fill) cannot end; held on
// the background pool, no background job can start. A holder gives up after
// a long while and says so, so that what waited fails its test rather than
// hang it.
//
//   testing::PoolHeld held(*QThreadPool::globalInstance());
//   draw();                                   // must not wait for the pool
//   EXPECT_TRUE(held.release()) << "the drawing waited for the pool";

#include <QtCore/QSemaphore>
#include <QtCore/QThreadPool>
#include <atomic>

namespace veltrix::testing {

class PoolHeld {
 public:
  explicit PoolHeld(QThreadPool& pool) : pool_(pool), count_(pool.maxThreadCount()) {
    for (int i = 0; i < count_; ++i)
      pool_.start([this] {
        started_.release();
        if (!go_.tryAcquire(1, 10000)) gave_up_ = true;
      });
    started_.acquire(count_);
  }
  ~PoolHeld() { (void)release(); }
  PoolHeld(const PoolHeld&) = delete;
  PoolHeld& operator=(const PoolHeld&) = delete;

  // Lets the holders go and waits for them; whether each was let go before it gave up.
  bool release() {
    if (!released_) {
      released_ = true;
      go_.release(count_);
      pool_.waitForDone();
    }
    return !gave_up_;
  }

 private:
  QThreadPool& pool_;
  int count_ = 0;
  bool released_ = false;
  QSemaphore started_;
  QSemaphore go_;
  std::atomic<bool> gave_up_{false};
};

}  // namespace veltrix::testing
