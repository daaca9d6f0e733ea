#include "veltrix/client/line/serial_executor.hpp"

#include <QtCore/QThreadPool>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace veltrix::client {

SerialExecutor::SerialExecutor() : pool_(std::make_unique<QThreadPool>()) {
  pool_->setMaxThreadCount(1);
}

SerialExecutor::~SerialExecutor() {
  pool_->clear();
  pool_->waitForDone();
}

void SerialExecutor::start(std::function<void()> job) {
  pool_->start(std::move(job));
}

namespace {

// The test's runner, when one is set: read by whichever thread starts work.
// Never destroyed, like the quit thread: a job still running as the process
// ends may start another.
struct RunnerSlot {
  std::mutex lock;
  BackgroundRunner runner;
};

RunnerSlot& runner_slot() {
  static RunnerSlot* const slot = new RunnerSlot;
  return *slot;
}

// The runner set now, if any.
BackgroundRunner background_runner() {
  RunnerSlot& slot = runner_slot();
  std::lock_guard held(slot.lock);
  return slot.runner;
}

}  // namespace

void set_background_runner(BackgroundRunner runner) {
  RunnerSlot& slot = runner_slot();
  std::lock_guard held(slot.lock);
  slot.runner = std::move(runner);
}

void start_in_background(std::function<void()> job) {
  if (BackgroundRunner runner = background_runner()) {
    runner(std::move(job));
    return;
  }
  QThreadPool::globalInstance()->start(std::move(job));
}

namespace {

// The quit's thread: made before any quit, then parked until a job comes.
// Never destroyed, and detached: a release still running as the process
// ends is not waited for by anything going with the statics.
struct QuitThread {
  std::mutex lock;
  std::condition_variable woken;
  std::deque<std::function<void()>> jobs;
  bool made = false;

  [[noreturn]] void serve() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock held(lock);
        woken.wait(held, [this] { return !jobs.empty(); });
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      job();
    }
  }
};

QuitThread& quit_thread() {
  static QuitThread* const thread = new QuitThread;
  return *thread;
}

}  // namespace

bool make_quit_thread() {
  QuitThread& quit = quit_thread();
  std::lock_guard held(quit.lock);
  if (quit.made) return true;
  try {
    std::thread([&quit] { quit.serve(); }).detach();
  } catch (const std::exception&) {
    // No thread to be had now (the thread limit, no memory for a stack):
    // tried again at the quit, and the quit's work runs where it is asked
    // for if there is none then either.
    return false;
  }
  quit.made = true;
  return true;
}

namespace {
std::atomic<bool> quit_thread_asked{false};
}  // namespace

bool quit_begun() { return quit_thread_asked.load(); }

void start_on_quit_thread(std::function<void()> job) {
  quit_thread_asked.store(true);
  if (BackgroundRunner runner = background_runner()) {
    runner(std::move(job));
    return;
  }
  if (!make_quit_thread()) {
    job();
    return;
  }
  QuitThread& quit = quit_thread();
  {
    std::lock_guard held(quit.lock);
    quit.jobs.push_back(std::move(job));
  }
  quit.woken.notify_one();
}

}  // namespace veltrix::client
