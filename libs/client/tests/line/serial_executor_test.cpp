// The executor going away while a job runs: the job queued behind it never
// runs, and its future fails instead of ending cancelled with no result.
// A job whose answer is taken before the job is let go stays answered.
// A job for which no thread can be made (the machine's thread limit) fails
// at once, naming the limit, while a line whose thread is there goes on.
// Jobs queued while the line's thread waits, runs or has just woken all run.
// Every job counts among the lines' jobs until it ran, was dropped or was
// refused its thread.

#include "veltrix/client/line/line_jobs.hpp"
#include "veltrix/client/line/serial_executor.hpp"

#include <pthread.h>

#include <gtest/gtest.h>

#include <QtCore/QSemaphore>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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
    EXPECT_EQ(line_jobs(), 2u) << "the running job and the queued one";
    // The running job ends only once the queued one was dropped.
    releaser = std::thread([&] {
      while (!dropped.isFinished()) std::this_thread::yield();
      release = true;
    });
  }
  releaser.join();
  EXPECT_EQ(line_jobs(), 0u) << "a job dropped unrun still counts";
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

// The job's answer is taken out of its future (which resets the future to
// "not started") after the job finished it and before the job is let go,
// as a continuation the finish runs does: the job ran, and its future is
// not failed after all as a job dropped unrun.
TEST(SerialExecutor, AnAnswerTakenBeforeTheJobIsLetGoLeavesItAnswered) {
  SerialExecutor executor;
  QSemaphore letting_go;
  QSemaphore taken;
  // Let go with the job, before the job's promise (the job is what the
  // line's thread holds it by).
  struct HeldAsItGoes {
    HeldAsItGoes(QSemaphore* letting_go, QSemaphore* taken) : letting_go(letting_go), taken(taken) {}
    HeldAsItGoes(const HeldAsItGoes&) = delete;
    HeldAsItGoes& operator=(const HeldAsItGoes&) = delete;
    QSemaphore* letting_go;
    QSemaphore* taken;
    ~HeldAsItGoes() {
      letting_go->release();
      taken->acquire();
    }
  };
  auto held = std::make_shared<HeldAsItGoes>(&letting_go, &taken);
  QFuture<int> answer = executor.submit<int>([held] { return 7; });
  held.reset();
  ASSERT_TRUE(letting_go.tryAcquire(1, 10000));
  EXPECT_EQ(answer.takeResult(), 7);
  taken.release();
  // Jobs run in turn: this one's end is past the first one's release.
  QFuture<void> after = executor.submit<void>([] {});
  after.waitForFinished();
  EXPECT_NO_THROW(answer.waitForFinished()) << "the job that ran was failed as let go unrun";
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
  EXPECT_EQ(line_jobs(), 0u) << "a job refused a thread still counts";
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

// Jobs given in batches: to a thread waiting for work, to one running a job,
// and one at a time to a thread gone back to waiting after each. Every job
// runs, in the order given. (A job no one woke the thread for would wait for
// the thread's 30 s idle to end.)
TEST(SerialExecutor, JobsGivenInBatchesAllRunInOrder) {
  SerialExecutor executor;
  QSemaphore ended;
  std::vector<int> ran;  // the line's thread writes it; read past `ended`
  int given = 0;
  const auto give = [&](int count) {
    for (int i = 0; i < count; ++i) {
      const int number = given++;
      executor.submit<void>([&ran, &ended, number] {
        ran.push_back(number);
        ended.release();
      });
    }
  };
  const struct {
    const char* name;
    int batch;
    bool held;  // a job keeps the thread running while the batch is given
  } cases[] = {
      {"a job to a waiting thread", 1, false},
      {"a batch to a waiting thread", 16, false},
      {"a batch to a running thread", 16, true},
      {"a job to a running thread", 1, true},
  };
  for (int round = 0; round < 3; ++round)
    for (const auto& each : cases) {
      SCOPED_TRACE(::testing::Message() << each.name << ", round " << round);
      QSemaphore holding;
      QSemaphore release;
      if (each.held) {
        executor.submit<void>([&] {
          holding.release();
          release.acquire();
        });
        ASSERT_TRUE(holding.tryAcquire(1, 10000));
      }
      give(each.batch);
      release.release();
      ASSERT_TRUE(ended.tryAcquire(each.batch, 10000)) << "the batch was not run";
      // Then one job at a time, each given once the one before ended.
      for (int i = 0; i < 3; ++i) {
        give(1);
        ASSERT_TRUE(ended.tryAcquire(1, 10000)) << "a job given to a thread waiting again was not run";
      }
    }
  std::vector<int> expected(static_cast<std::size_t>(given));
  for (int i = 0; i < given; ++i) expected[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(ran, expected);
}

}  // namespace serial_executor_test
}  // namespace veltrix::client
