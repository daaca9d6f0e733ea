// The executor going away while a job runs: the job queued behind it never
// runs, and its future fails instead of ending cancelled with no result.

#include "veltrix/client/line/serial_executor.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace veltrix::client {
namespace serial_executor_test {

TEST(SerialExecutor, AJobDroppedBeforeItRanFailsItsFuture) {
  std::atomic<bool> release{false};
  std::atomic<bool> started{false};
  std::atomic<bool> dropped_ran{false};
  QFuture<int> dropped;
  std::thread releaser;
  {
    SerialExecutor executor;
    QFuture<void> running = executor.submit<void>([&] {
      started = true;
      while (!release) std::this_thread::yield();
    });
    dropped = executor.submit<int>([&] {
      dropped_ran = true;
      return 1;
    });
    while (!started) std::this_thread::yield();
    // The running job ends only once the queued one was dropped.
    releaser = std::thread([&] {
      while (!dropped.isFinished()) std::this_thread::yield();
      release = true;
    });
  }
  releaser.join();
  EXPECT_FALSE(dropped_ran);
  ASSERT_TRUE(dropped.isFinished());
  EXPECT_EQ(dropped.resultCount(), 0);
  try {
    dropped.waitForFinished();
    FAIL() << "the dropped job's future did not fail";
  } catch (const ClientError& error) {
    EXPECT_STREQ(error.what(), "the line was let go before it answered");
  }
}

}  // namespace serial_executor_test
}  // namespace veltrix::client
