// The executor going away while a job runs: the job queued behind it never
// runs, and its future fails instead of ending cancelled with no result.
// A job for which no thread can be made (the machine's thread limit) fails
// at once, naming the limit, while a line whose thread is there goes on.

#include "veltrix/client/line/serial_executor.hpp"

#include <pthread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "veltrix/testing/next_symbol.hpp"

// While set, every thread start in this test program fails as at the
// machine's thread limit.
namespace {
std::atomic<bool> g_no_threads{false};
}

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*body)(void*),
                              void* argument) {
  using Start = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const Start next = veltrix::testing::next_symbol<Start>("pthread_create");
  if (g_no_threads.load()) return EAGAIN;
  return next(thread, attributes, body, argument);
}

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

TEST(SerialExecutor, AJobNoThreadCanBeMadeForFailsAtOnceNamingTheLimit) {
  SerialExecutor executor;
  std::atomic<bool> ran{false};
  g_no_threads = true;
  QFuture<int> refused = executor.submit<int>([&] {
    ran = true;
    return 1;
  });
  g_no_threads = false;
  ASSERT_TRUE(refused.isFinished()) << "the job waits for a thread that never comes";
  EXPECT_FALSE(ran);
  try {
    refused.waitForFinished();
    FAIL() << "the refused job's future did not fail";
  } catch (const ClientError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("the line's work could not start: no thread could be started (the "
                                              "system's limit on threads",
                                              0),
              0u)
        << error.what();
  }

  // With threads to be had again the line works; and once its thread is
  // there, its jobs run whatever the limit.
  std::atomic<bool> release{false};
  QFuture<void> holding = executor.submit<void>([&] {
    while (!release) std::this_thread::yield();
  });
  g_no_threads = true;
  QFuture<int> behind = executor.submit<int>([] { return 7; });
  release = true;
  behind.waitForFinished();
  g_no_threads = false;
  EXPECT_EQ(behind.result(), 7);
}

}  // namespace serial_executor_test
}  // namespace veltrix::client
