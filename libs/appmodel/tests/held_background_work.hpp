#pragma once
// HeldBackgroundWork: the model's work off the GUI thread (a backup's files,
// a restore, the quit's release, a widget's check, a let-go client's end)
// held in a queue until the test runs it, on the test's thread, in the order
// it was started. When that work answers against the line's answers is then
// the test's to decide, the same on an idle machine as on a loaded one.
//
//   HeldBackgroundWork work;   // for the test's life: one at a time
//   quit(model);               // the release waits, unrun
//   work.run();                // run now: its answer comes in the loop's next turn

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "veltrix/client/line/serial_executor.hpp"

namespace veltrix::appmodel {

class HeldBackgroundWork {
 public:
  HeldBackgroundWork() {
    client::set_background_runner([jobs = jobs_](std::function<void()> job) {
      std::lock_guard held(jobs->lock);
      jobs->queued.push_back(std::move(job));
    });
  }
  // What is still held runs, then the work goes back to the pool.
  ~HeldBackgroundWork() {
    run();
    client::set_background_runner({});
    run();
  }
  HeldBackgroundWork(const HeldBackgroundWork&) = delete;
  HeldBackgroundWork& operator=(const HeldBackgroundWork&) = delete;

  // Runs every job held and every one those start, in order: how many ran.
  std::size_t run() {
    std::size_t ran = 0;
    for (;;) {
      std::function<void()> job;
      {
        std::lock_guard held(jobs_->lock);
        if (jobs_->queued.empty()) return ran;
        job = std::move(jobs_->queued.front());
        jobs_->queued.pop_front();
      }
      job();
      ++ran;
    }
  }
  // How many jobs wait to be run.
  std::size_t held() const {
    std::lock_guard held(jobs_->lock);
    return jobs_->queued.size();
  }

 private:
  struct Jobs {
    std::mutex lock;
    std::deque<std::function<void()>> queued;
  };
  std::shared_ptr<Jobs> jobs_ = std::make_shared<Jobs>();
};

}  // namespace veltrix::appmodel
