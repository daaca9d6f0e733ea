#include "veltrix/mcp/protocol/call_pool.hpp"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace veltrix::mcp::protocol {

struct CallPool::Threads {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<std::function<void()>> queue;
  bool ending = false;
  std::vector<std::thread> threads;

  void run() {
    pthread_setname_np(pthread_self(), "veltrix-mcp-call");
    for (;;) {
      std::function<void()> work;
      {
        std::unique_lock lock(mutex);
        arrived.wait(lock, [&] { return ending || !queue.empty(); });
        if (queue.empty()) return;
        work = std::move(queue.front());
        queue.pop_front();
      }
      work();
    }
  }
};

CallPool::CallPool(std::size_t threads)
    : threads_impl_(std::make_shared<Threads>()), threads_(std::max<std::size_t>(1, threads)) {
  for (std::size_t i = 0; i < threads_; ++i) {
    threads_impl_->threads.emplace_back([t = threads_impl_] { t->run(); });
  }
}

CallPool::~CallPool() {
  {
    std::lock_guard lock(threads_impl_->mutex);
    threads_impl_->ending = true;
  }
  threads_impl_->arrived.notify_all();
  for (auto& t : threads_impl_->threads) {
    // A pool released by its own last call cannot join that thread.
    if (t.get_id() == std::this_thread::get_id()) {
      t.detach();
    } else {
      t.join();
    }
  }
}

void CallPool::post(std::function<void()> work) {
  {
    std::lock_guard lock(threads_impl_->mutex);
    threads_impl_->queue.push_back(std::move(work));
  }
  threads_impl_->arrived.notify_one();
}

}  // namespace veltrix::mcp::protocol
