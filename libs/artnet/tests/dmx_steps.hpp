#pragma once
// DmxSteps: a network's clock (a FakeClock) that the test moves on one step
// of the DMX thread at a time. The DMX thread sleeps its cadence on the
// clock, which moves the time by that much and then parks the thread until
// the test lets it take its next step; so held frames' keep-alive, watch
// polls, a silent node's limit and owed frames' expiry come after as many
// steps as they take, however slowly the machine runs, and with no wait on
// wall time. Between steps the clock shows the next step's instant. The
// network's waits run on the same clock: a WaitPacer (wait_pacer.hpp) moves
// it through them, and the steps after count from there.
//
//   DmxSteps steps;
//   auto network = *Network::bind(address, times, steps.clock());
//   steps.ready();                // the thread sleeps its first step
//   steps.run(3s, [&] { ... });   // thirty steps of 100 ms, settling after each
//   steps.release();              // before the network goes: it joins the thread
//
// release() lets the thread run on the wall clock's pace from then on; the
// network must be gone before its DmxSteps is.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "network/shared.hpp"
#include "veltrix/artnet/network.hpp"
#include "veltrix/testing/fake_clock.hpp"

namespace veltrix::artnet::test {

class DmxSteps {
 public:
  using Duration = rdm::Duration;

  explicit DmxSteps(Duration cadence = NetworkTimes{}.dmx_cadence)
      : cadence_(cadence), clock_(std::make_shared<testing::FakeClock>()) {
    clock_->on_sleep([this](Duration d) { park(d); });
  }
  ~DmxSteps() {
    release();
    clock_->on_sleep({});
  }
  DmxSteps(const DmxSteps&) = delete;
  DmxSteps& operator=(const DmxSteps&) = delete;

  std::shared_ptr<rdm::Clock> clock() const { return clock_; }
  testing::FakeClock& fake() const { return *clock_; }

  // Waits until the DMX thread sleeps for the first time: from then on the
  // clock moves only by the steps the test lets it take.
  bool ready() {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, kLimit, [&] { return parked_ >= 1; })) return failed("no first step");
    return true;
  }
  // Lets the DMX thread take `n` steps and waits until it has taken them
  // and sleeps again; false (and a test failure) when it does not come.
  bool step(unsigned n = 1) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, kLimit, [&] { return parked_ >= 1; })) return failed("no first step");
    const std::uint64_t target = parked_ + n;
    granted_ += n;
    changed_.notify_all();
    if (!changed_.wait_for(lock, kLimit, [&] { return parked_ >= target; })) return failed("a step");
    return true;
  }
  // Steps through `span` of the network's time, one cadence at a time,
  // running `after` after each step (e.g. to let the node answer).
  bool run(Duration span, const std::function<void()>& after = {}) {
    for (Duration done{}; done < span; done += cadence_) {
      if (!step()) return false;
      if (after) after();
    }
    return true;
  }
  // Steps until `done` holds, at most `most` steps; running `after` after
  // each step. Whether it came to hold.
  bool run_until(const std::function<bool()>& done, unsigned most,
                 const std::function<void()>& after = {}) {
    for (unsigned i = 0; i < most && !done(); ++i) {
      if (!step()) return false;
      if (after) after();
    }
    return done();
  }
  // The thread runs on at the wall clock's pace.
  void release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }

 private:
  static constexpr auto kLimit = std::chrono::seconds(10);

  bool failed(const char* what) {
    ADD_FAILURE() << "the DMX thread did not take " << what << " within 10 s";
    return false;
  }
  void park(Duration d) {
    std::unique_lock lock(mutex_);
    ++parked_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_ || granted_ > 0; });
    if (released_) {
      lock.unlock();
      std::this_thread::sleep_for(d);
      return;
    }
    --granted_;
  }

  const Duration cadence_;
  std::shared_ptr<testing::FakeClock> clock_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t parked_ = 0;   // times the DMX thread has gone to sleep
  std::uint64_t granted_ = 0;  // steps it may take
  bool released_ = false;
};

// Waits until the network's receive thread has read and filed every
// datagram that reached its socket before this call, or the network is
// stopping (its receive thread files nothing more); false when that takes
// longer than 3 s.
inline bool drained(detail::Shared& shared) {
  const rdm::Instant since = detail::Shared::socket_now();
  const rdm::Instant limit = since + std::chrono::seconds(3);
  std::unique_lock lock(shared.mutex);
  while (shared.state.drained_at < since && !shared.stop.load()) {
    if (detail::Shared::socket_now() >= limit) return false;
    shared.ask_drain();
    shared.changed.wait_for(lock, std::chrono::milliseconds(20));
  }
  return true;
}

inline bool drained(Network& network) { return drained(detail::NetworkAccess::shared(network)); }

}  // namespace veltrix::artnet::test
