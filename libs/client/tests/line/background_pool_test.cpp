// The background pool: the client's background jobs finish while every
// thread of Qt's shared pool is held (a window's paint hands its stripes
// there and waits for them; our jobs never queue behind it, nor it behind
// them). The program's end, asked while a job runs, says so at its
// deadline rather than wait on, and given time waits for the job and for
// the one it starts as it ends.

#include "veltrix/client/line/background_pool.hpp"

#include <gtest/gtest.h>

#include <QtCore/QSemaphore>
#include <QtCore/QThreadPool>
#include <atomic>
#include <chrono>

#include "veltrix/client/line/serial_executor.hpp"
#include "veltrix/testing/qt/pool_held.hpp"

namespace veltrix::client {
namespace background_pool_test {

using Steady = std::chrono::steady_clock;

TEST(BackgroundPool, JobsFinishWhileEveryThreadOfQtsSharedPoolIsHeld) {
  testing::PoolHeld held(*QThreadPool::globalInstance());
  QFuture<int> answered = in_background<int>([] { return 7; });
  std::atomic<bool> started_ran{false};
  start_in_background([&started_ran] { started_ran = true; });
  // Behind the held pool, these would end only once its holders gave up.
  answered.waitForFinished();
  EXPECT_TRUE(end_background_pool(Steady::now() + std::chrono::seconds(30)));
  EXPECT_TRUE(held.release()) << "a background job waited for Qt's shared pool";
  EXPECT_EQ(answered.result(), 7);
  EXPECT_TRUE(started_ran);
  EXPECT_EQ(background_jobs(), 0u);
}

TEST(BackgroundPool, TheEndAskedWhileAJobRunsWaitsForItAndForWhatItStartsUntilItsDeadline) {
  QSemaphore running;
  QSemaphore go;
  std::atomic<bool> followed{false};
  start_in_background([&] {
    running.release();
    go.acquire();
    // As the job ends, another (a line let go, ending behind it).
    start_in_background([&followed] { followed = true; });
  });
  running.acquire();
  // The deadline passed: the end says the job still runs, and does not wait for it.
  EXPECT_FALSE(end_background_pool(Steady::now())) << "a job still running was taken as ended";
  EXPECT_FALSE(end_background_pool(Steady::now() - std::chrono::seconds(1)));
  EXPECT_EQ(background_jobs(), 1u);
  go.release();
  EXPECT_TRUE(end_background_pool(Steady::now() + std::chrono::seconds(30)));
  EXPECT_TRUE(followed) << "the end did not wait for the job the running one started";
  EXPECT_EQ(background_jobs(), 0u);
}

}  // namespace background_pool_test
}  // namespace veltrix::client
