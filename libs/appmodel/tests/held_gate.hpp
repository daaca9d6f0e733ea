#pragma once
// HeldGate: a thread of the program held at a moment between until the test
// lets it go. Should what is tested wait for the held thread on the
// window's thread (the fault), the held thread goes on by itself after a
// long while, so the test fails rather than hangs; `went_by_itself` then
// says so.
//
//   auto gate = std::make_shared<HeldGate>();
//   post([gate] { gate->hold(); });      // on the thread held
//   ASSERT_TRUE(gate->reached());        // the test: it is held now
//   gate->let_go();

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace veltrix::appmodel {

class HeldGate {
 public:
  // Held here until let go (or, by itself, after 30 s).
  void hold() {
    std::unique_lock held(lock_);
    reached_ = true;
    changed_.notify_all();
    if (!changed_.wait_for(held, std::chrono::seconds(30), [&] { return let_go_; })) by_itself_ = true;
  }
  // Whether a thread came to the gate within a few seconds.
  bool reached() {
    std::unique_lock held(lock_);
    return changed_.wait_for(held, std::chrono::seconds(5), [&] { return reached_; });
  }
  void let_go() {
    {
      std::lock_guard held(lock_);
      let_go_ = true;
    }
    changed_.notify_all();
  }
  bool went_by_itself() const {
    std::lock_guard held(lock_);
    return by_itself_;
  }

 private:
  mutable std::mutex lock_;
  std::condition_variable changed_;
  bool reached_ = false;
  bool let_go_ = false;
  bool by_itself_ = false;
};

}  // namespace veltrix::appmodel
