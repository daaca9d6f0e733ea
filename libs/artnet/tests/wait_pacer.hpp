#pragma once
// WaitPacer: moves a network's FakeClock on through its waits. Whenever the
// network waits on its clock (a node's answer, a table, a poll, the pause of
// a port check or a rediscovery), the pacer lets the world settle (runs the
// `settle` it is given, say the nodes handling what reached them, and then
// lets the network read and file what came back), lets every waiter look at
// what came, and settles again: once nothing new reached the world in between,
// no answer is on its way, and it moves the clock to the nearest wait's
// end. A request waiting for its node's room is a wait with no end of its
// own, and one let through is counted until its reply wait begins: neither
// lets the clock move past a reply wait that began before. So a node that
// answers at all answers within the wait, however slowly the machine runs,
// and a wait nothing ends lasts its whole length on the clock and no more:
// tests judge what happened, in what order and how often, and the clock's
// time, never the wall's.
//
//   DmxSteps steps;                               // the DMX thread's sleeps, parked
//   WaitPacer pacer(steps.fake());
//   auto network = *Network::bind(address, times, steps.clock());
//   pacer.start(*network, [&] { node.idle(); return WaitPacer::World{node.count(), node.sent_bytes()}; });
//   ... line->send_dmx(frame) ...                 // its port check's waits, paced
//
// The pacer must outlive every wait of the network, its end's included: a
// wait on a clock other than the system's ends only when the clock is moved.
// It keeps the network's shared state until it stops.

#include <gtest/gtest.h>

#include <algorithm>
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

class WaitPacer {
 public:
  // What the world did, all told, as `settle` tells it once it has settled.
  struct World {
    std::uint64_t heard = 0;  // say the packets the nodes received
    std::uint64_t sent = 0;   // the datagram bytes it sent to the network
  };
  // Lets the world settle (say the nodes answer what reached them) and tells
  // what it did: the same `heard` twice over says nothing new reached it in
  // between.
  using Settle = std::function<World()>;

  explicit WaitPacer(testing::FakeClock& clock) : clock_(clock) {}
  ~WaitPacer() { stop(); }
  WaitPacer(const WaitPacer&) = delete;
  WaitPacer& operator=(const WaitPacer&) = delete;

  // Paces the waits of `network` from now on.
  void start(Network& network, Settle settle) {
    shared_ = detail::NetworkAccess::owner(network);
    settle_ = std::move(settle);
    thread_ = std::thread([this] { run(); });
  }
  // Stops pacing (once the network is gone, or no wait is left to end).
  void stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(shared_->mutex);
      stop_ = true;
    }
    shared_->waits_moved.notify_all();
    thread_.join();
  }

 private:
  // The world settled and everything it sent read and filed by the network
  // (counted by the bytes its receive thread has read, so that no drain
  // notifies a waiter in its place): what the world heard.
  std::uint64_t settle() {
    const World world = settle_();
    const auto limit = detail::Shared::socket_now() + std::chrono::seconds(3);
    while (shared_->received_bytes.load() < world.sent && !shared_->stop.load()) {
      if (detail::Shared::socket_now() >= limit) {
        ADD_FAILURE() << "the network did not read what the world sent it within 3 s";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return world.heard;
  }

  void run() {
    detail::Shared& shared = *shared_;
    std::unique_lock lock(shared.mutex);
    const auto looked = [&] {
      return std::all_of(shared.waits.begin(), shared.waits.end(),
                         [&](const auto& w) { return w.second.seen == shared.notified; });
    };
    while (!stop_) {
      shared.waits_moved.wait(lock, [&] { return stop_ || !shared.waits.empty(); });
      if (stop_) break;
      lock.unlock();
      const std::uint64_t heard = settle();
      lock.lock();
      // Every waiter looks at what was filed (and waits again, or ends its wait).
      shared.waits_moved.wait(lock, [&] { return stop_ || looked(); });
      if (stop_ || shared.waits.empty()) continue;
      // Nothing new reached the world meanwhile, no wait began or ended
      // meanwhile, and no request let through its node's room is still to
      // begin its reply wait (one sent once the world had told what it
      // heard begins its wait after): no answer is on its way.
      const std::uint64_t waits_before = shared.waits_changed;
      lock.unlock();
      const std::uint64_t again = settle();
      lock.lock();
      shared.waits_moved.wait(lock, [&] { return stop_ || looked(); });
      if (stop_ || shared.waits.empty() || again != heard || shared.waits_changed != waits_before ||
          shared.admitted != 0)
        continue;
      Instant nearest = Instant::max();
      for (const auto& [id, wait] : shared.waits) nearest = std::min(nearest, wait.until);
      // Only waits with no end (a request waiting for its node's room): the
      // clock stays until one of them is let through.
      if (nearest == Instant::max()) {
        const std::uint64_t waited = shared.waits_changed;
        shared.waits_moved.wait(lock, [&] { return stop_ || shared.waits_changed != waited; });
        continue;
      }
      const Instant now = clock_.now();
      if (nearest > now) clock_.advance(nearest - now);
      const std::uint64_t moved = shared.waits_changed;
      lock.unlock();
      shared.notify();
      lock.lock();
      // The waiters wake to the time before the next move.
      shared.waits_moved.wait(lock, [&] { return stop_ || shared.waits_changed != moved; });
    }
  }

  testing::FakeClock& clock_;
  std::shared_ptr<detail::Shared> shared_;
  Settle settle_;
  bool stop_ = false;  // under the network's lock
  std::thread thread_;
};

}  // namespace veltrix::artnet::test
