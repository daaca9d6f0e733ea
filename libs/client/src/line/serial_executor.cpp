#include "veltrix/client/line/serial_executor.hpp"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "veltrix/client/line/background_pool.hpp"
#include "veltrix/client/line/line_jobs.hpp"
#include "veltrix/core/io_error.hpp"

namespace veltrix::client {

namespace {
// The jobs of every line's executor queued or running (a test's settle
// waits for none).
std::atomic<std::size_t> line_jobs_out{0};
}  // namespace

std::size_t line_jobs() { return line_jobs_out.load(); }

// The line's thread and its queue. The thread serves while `serving`; one
// that ended after idling is joined before the next is made.
struct SerialExecutor::Worker {
  std::mutex lock;
  std::condition_variable woken;
  std::deque<std::function<void()>> jobs;
  bool serving = false;
  bool stopping = false;
  // The thread waits for jobs and no one has woken it since it began to:
  // the next job queued wakes it, the ones behind that in the same batch
  // find it woken (each wake of a thread on a busy core can cost the waker
  // its core).
  bool waiting = false;
  std::thread thread;

  void serve() {
    ::pthread_setname_np(::pthread_self(), "line");
    std::unique_lock held(lock);
    for (;;) {
      waiting = true;
      const bool came = woken.wait_for(held, kIdle, [this] { return stopping || !jobs.empty(); });
      waiting = false;
      if (!came || jobs.empty()) {
        serving = false;
        return;
      }
      std::function<void()> job = std::move(jobs.front());
      jobs.pop_front();
      held.unlock();
      job();
      job = nullptr;
      line_jobs_out.fetch_sub(1);
      held.lock();
    }
  }

  static constexpr std::chrono::seconds kIdle{30};
};

SerialExecutor::SerialExecutor() : worker_(std::make_unique<Worker>()) {}

SerialExecutor::~SerialExecutor() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard held(worker_->lock);
    dropped.swap(worker_->jobs);
    worker_->stopping = true;
  }
  worker_->woken.notify_all();
  // The jobs not started fail their futures as they go; the one running ends first.
  const std::size_t count = dropped.size();
  dropped.clear();
  line_jobs_out.fetch_sub(count);
  if (worker_->thread.joinable()) worker_->thread.join();
}

bool SerialExecutor::start(std::function<void()> job, int& no_thread) {
  Worker& worker = *worker_;
  std::unique_lock held(worker.lock);
  worker.jobs.push_back(std::move(job));
  line_jobs_out.fetch_add(1);
  if (worker.serving) {
    // Woken past the lock, so that it does not wake only to wait for it.
    const bool wake = worker.waiting;
    worker.waiting = false;
    held.unlock();
    if (wake) worker.woken.notify_one();
    return true;
  }
  // It has left its loop and touches nothing of ours any more.
  if (worker.thread.joinable()) worker.thread.join();
  try {
    worker.thread = std::thread([&worker] { worker.serve(); });
  } catch (const std::system_error& error) {
    no_thread = error.code().value();
    worker.jobs.pop_back();
    line_jobs_out.fetch_sub(1);
    return false;
  }
  worker.serving = true;
  return true;
}

ClientError no_thread_for_line(int code) {
  return ClientError("the line's work could not start: " + IoError::no_thread(code != 0 ? code : EAGAIN).message());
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

// The jobs of the background pool and the quit thread queued or running.
std::atomic<std::size_t> jobs_out{0};

// `job` run, then let go (what it holds goes with it), then counted done.
void run_counted(std::function<void()>& job) {
  {
    std::function<void()> running = std::move(job);
    running();
  }
  jobs_out.fetch_sub(1);
}

}  // namespace

std::size_t background_jobs() { return jobs_out.load(); }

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
  jobs_out.fetch_add(1);
  try {
    background_pool().start([job = std::move(job)]() mutable { run_counted(job); });
  } catch (...) {
    jobs_out.fetch_sub(1);
    throw;
  }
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
      run_counted(job);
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
    jobs_out.fetch_add(1);
  }
  quit.woken.notify_one();
}

}  // namespace veltrix::client
