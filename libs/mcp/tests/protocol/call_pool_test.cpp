// The call pool: threads start with the calls, up to the pool's limit; calls
// beyond it wait their turn; once the calls are over the pool keeps one
// thread; its end runs what was posted.

#include "veltrix/mcp/protocol/call_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace protocol = veltrix::mcp::protocol;

namespace call_pool_test {

using namespace std::chrono_literals;

// Calls that hold their thread until released, counting how many run at once.
struct Blockers {
  std::mutex mutex;
  std::condition_variable changed;
  int running = 0;
  int most = 0;
  int done = 0;
  bool released = false;

  std::function<void()> call() {
    return [this] {
      std::unique_lock lock(mutex);
      most = std::max(most, ++running);
      changed.notify_all();
      changed.wait(lock, [&] { return released; });
      --running;
      ++done;
      changed.notify_all();
    };
  }
  // False when it did not come within the failure limit.
  bool wait_for(const std::function<bool()>& what) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 30s, what);
  }
  void release() {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }
};

// Until the pool holds `n` threads; false when it does not within the
// failure limit (threads leave just after their last call).
bool settles_at(const protocol::CallPool& pool, std::size_t n) {
  const auto give_up = std::chrono::steady_clock::now() + 30s;
  while (pool.started() != n) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(CallPool, ThreadsComeWithTheCallsUpToTheLimitAndOneStaysAfter) {
  struct Case {
    std::size_t limit;
    int calls;
  };
  for (const Case c : {Case{16, 0}, Case{16, 1}, Case{16, 5}, Case{4, 9}, Case{1, 3}}) {
    SCOPED_TRACE(testing::Message() << c.calls << " call(s) on a pool of " << c.limit);
    protocol::CallPool pool(c.limit);
    EXPECT_EQ(pool.threads(), c.limit);
    EXPECT_EQ(pool.started(), 0u);  // nothing before the first call
    Blockers blockers;
    for (int i = 0; i < c.calls; ++i) pool.post(blockers.call());
    const int at_once = std::min<int>(c.calls, static_cast<int>(c.limit));
    // As many run at once as the pool has room for; the rest wait.
    ASSERT_TRUE(blockers.wait_for([&] { return blockers.running == at_once; }));
    EXPECT_EQ(pool.started(), static_cast<std::size_t>(at_once));
    blockers.release();
    ASSERT_TRUE(blockers.wait_for([&] { return blockers.done == c.calls; }));
    EXPECT_EQ(blockers.most, at_once);
    EXPECT_TRUE(settles_at(pool, c.calls > 0 ? 1 : 0)) << pool.started() << " thread(s) left";
  }
}

TEST(CallPool, ALaterBurstGrowsThePoolAgain) {
  protocol::CallPool pool(8);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Blockers blockers;
    for (int i = 0; i < 6; ++i) pool.post(blockers.call());
    ASSERT_TRUE(blockers.wait_for([&] { return blockers.running == 6; }));
    blockers.release();
    ASSERT_TRUE(blockers.wait_for([&] { return blockers.done == 6; }));
    EXPECT_TRUE(settles_at(pool, 1)) << pool.started() << " thread(s) left";
  }
}

TEST(CallPool, ItsEndRunsWhatWasPosted) {
  std::atomic<int> ran{0};
  {
    protocol::CallPool pool(2);
    for (int i = 0; i < 50; ++i) pool.post([&ran] {
      std::this_thread::yield();
      ran.fetch_add(1);
    });
  }
  EXPECT_EQ(ran.load(), 50);
}

}  // namespace call_pool_test
