#pragma once
// RankedMutex: a mutex with a place in the session's one lock order. Where a
// thread holds two session locks, it takes them in rising rank: an
// activity's slot before the writers before the controller. Debug builds
// check the order on every lock and stop at the first inversion, so an order
// that could deadlock two lines of a rig shows in any test that takes it;
// release builds lock plainly.
//
//   RankedMutex controller{Rank::Controller};
//   std::lock_guard held(controller);

#include <cstdint>
#include <mutex>

namespace veltrix::session {

enum class Rank : std::uint8_t {
  Monitor = 1,
  ModeSweep = 2,
  ChannelWalk = 3,
  IdentifyWalk = 4,
  Writers = 5,
  Controller = 6,
};

class RankedMutex {
 public:
  explicit RankedMutex(Rank rank) : rank_(rank) {}
  RankedMutex(const RankedMutex&) = delete;
  RankedMutex& operator=(const RankedMutex&) = delete;

  Rank rank() const { return rank_; }

  // Debug builds fail (core::fail) when this thread already holds a ranked
  // mutex of this rank or a higher one.
  void lock();
  bool try_lock();
  void unlock();

 private:
  std::mutex mutex_;
  Rank rank_;
};

}  // namespace veltrix::session
