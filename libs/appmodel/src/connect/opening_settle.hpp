#pragma once
// OpeningSettle: one opening's settling, heard by every waiter. It settles
// once (the first `settle()`, or its end when dropped unsettled), on
// whichever thread that happens, and tells each waiter then, however many
// wait at once and whenever they came: a waiter that comes after it settled
// is told at once. (A QFuture keeps one continuation: a second waiter's
// then() would take the first one's place, and the first would never hear.)
//
//   auto settle = std::make_shared<OpeningSettle>(port);
//   settle->when_settled([] { ... });   // on the settling thread, or here at once
//   settle->settle();

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace veltrix::appmodel {

class OpeningSettle {
 public:
  // `port`: the widget port the opening opens; none for a rig, the
  // simulator or a replay.
  explicit OpeningSettle(std::optional<std::string> port = std::nullopt) : port_(std::move(port)) {}
  // Dropped unsettled (the coroutine holding it went first): settled now.
  ~OpeningSettle() { settle(); }
  OpeningSettle(const OpeningSettle&) = delete;
  OpeningSettle& operator=(const OpeningSettle&) = delete;

  const std::optional<std::string>& port() const { return port_; }

  // The first call settles and tells every waiter, on this thread; later
  // calls do nothing.
  void settle() {
    std::vector<std::function<void()>> told;
    {
      std::lock_guard held(lock_);
      if (settled_) return;
      settled_ = true;
      told.swap(waiting_);
    }
    for (const std::function<void()>& waiter : told) waiter();
  }

  bool settled() const {
    std::lock_guard held(lock_);
    return settled_;
  }

  // Calls `waiter` once settled: at once, on this thread, when it already
  // is; else on the thread that settles it.
  void when_settled(std::function<void()> waiter) {
    {
      std::lock_guard held(lock_);
      if (!settled_) {
        waiting_.push_back(std::move(waiter));
        return;
      }
    }
    waiter();
  }

 private:
  const std::optional<std::string> port_;
  mutable std::mutex lock_;
  bool settled_ = false;
  std::vector<std::function<void()>> waiting_;
};

}  // namespace veltrix::appmodel
