#include "veltrix/mcp/protocol/call_pool.hpp"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace veltrix::mcp::protocol {

struct CallPool::Threads : std::enable_shared_from_this<Threads> {
  explicit Threads(std::size_t limit) : limit(limit) {}

  const std::size_t limit;
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<std::function<void()>> queue;
  bool ending = false;
  std::vector<std::thread> threads;  // the threads running, for the pool's end to join
  std::vector<std::thread> left;     // threads that left while the pool went on, to join
  std::size_t running = 0;           // threads not yet gone
  std::size_t idle = 0;              // threads waiting for work

  // Under `mutex`: a thread more when the work queued is more than the
  // threads waiting can take, and the pool has room for one.
  void grow(std::unique_lock<std::mutex>& lock) {
    if (!left.empty()) join_left(lock);
    if (ending || queue.size() <= idle || running >= limit) return;
    try {
      threads.emplace_back([self = shared_from_this()] { self->run(); });
      ++running;
    } catch (const std::system_error&) {
      // No thread to be had: the work waits for one of those running. A
      // pool with none runs it here, so that it is never left unrun.
      if (running > 0) return;
      auto work = std::move(queue.front());
      queue.pop_front();
      lock.unlock();
      work();
      lock.lock();
    }
  }

  // Takes work while there is some. A thread that finds none while another
  // already waits for it leaves: the pool keeps one idle thread, and grows
  // again to its limit when calls come at once.
  void run() {
    pthread_setname_np(pthread_self(), "veltrix-mcp-call");
    std::unique_lock lock(mutex);
    for (;;) {
      if (queue.empty()) {
        if (!ending && idle > 0) break;
        ++idle;
        arrived.wait(lock, [&] { return ending || !queue.empty(); });
        --idle;
        if (queue.empty()) break;  // ending, with nothing left to run
      }
      auto work = std::move(queue.front());
      queue.pop_front();
      lock.unlock();
      work();
      work = nullptr;  // what the work held goes before the thread waits again
      lock.lock();
    }
    --running;
    // Left while the pool goes on: joined by the next thread the pool
    // starts, or at its end, so that no thread of the pool outlives it.
    const auto me = std::find_if(threads.begin(), threads.end(),
                                 [](const std::thread& t) { return t.get_id() == std::this_thread::get_id(); });
    if (me != threads.end()) {
      left.push_back(std::move(*me));
      threads.erase(me);
    }
  }

  // Under `mutex`: joins the threads that have left (they are on their
  // way out, holding nothing), other than the caller.
  void join_left(std::unique_lock<std::mutex>& lock) {
    std::vector<std::thread> gone;
    for (auto it = left.begin(); it != left.end();) {
      if (it->get_id() == std::this_thread::get_id()) {
        ++it;
      } else {
        gone.push_back(std::move(*it));
        it = left.erase(it);
      }
    }
    if (gone.empty()) return;
    lock.unlock();
    for (auto& t : gone) t.join();
    lock.lock();
  }
};

CallPool::CallPool(std::size_t threads)
    : threads_impl_(std::make_shared<Threads>(std::max<std::size_t>(1, threads))),
      threads_(std::max<std::size_t>(1, threads)) {}

CallPool::~CallPool() { join(); }

void CallPool::join() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(threads_impl_->mutex);
    threads_impl_->ending = true;
    threads.swap(threads_impl_->threads);
    for (auto& t : threads_impl_->left) threads.push_back(std::move(t));
    threads_impl_->left.clear();
  }
  threads_impl_->arrived.notify_all();
  for (auto& t : threads) {
    // A pool released by its own last call cannot join that thread.
    if (t.get_id() == std::this_thread::get_id()) {
      t.detach();
    } else {
      t.join();
    }
  }
}

void CallPool::post(std::function<void()> work) {
  std::unique_lock lock(threads_impl_->mutex);
  threads_impl_->queue.push_back(std::move(work));
  if (threads_impl_->idle > 0) threads_impl_->arrived.notify_one();
  threads_impl_->grow(lock);
}

std::size_t CallPool::started() const {
  std::lock_guard lock(threads_impl_->mutex);
  return threads_impl_->running;
}

}  // namespace veltrix::mcp::protocol
