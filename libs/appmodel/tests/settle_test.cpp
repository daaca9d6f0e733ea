// testing::settle counts a line's jobs as it counts the background's: a
// line's job still running when settle is asked (a line's last call as it
// is let go) is work left, not quiet, until it ends; once it has, what it
// posted to the GUI thread is delivered before settle says done.
#include "veltrix/testing/qt/settle.hpp"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <atomic>
#include <chrono>
#include <thread>

#include "veltrix/client/line/line_jobs.hpp"
#include "veltrix/client/line/serial_executor.hpp"

namespace veltrix::appmodel {
namespace settle_test {

TEST(Settle, ALineJobStillRunningIsWorkLeftUntilItEnds) {
  client::SerialExecutor executor;
  std::atomic<bool> go{false};
  bool posted = false;  // set on the GUI thread by what the job posts as it ends
  QFuture<void> job = executor.submit<void>([&] {
    while (!go) std::this_thread::yield();
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { posted = true; }, Qt::QueuedConnection);
  });

  // Held: settle goes on to its limit and says what still runs.
  const testing::Settled held = testing::settle(std::chrono::milliseconds(50));
  EXPECT_FALSE(held.done) << "settled while a line's job still ran";
  EXPECT_EQ(held.lines, 1u);
  EXPECT_EQ(held.busy, 0u);
  EXPECT_EQ(testing::jobs_left(held), "0 background jobs, 1 line jobs");

  // Let go by an event settle itself delivers: settle ends only once the
  // job has, with what it posted delivered.
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { go = true; }, Qt::QueuedConnection);
  EXPECT_TRUE(testing::settled());
  EXPECT_TRUE(job.isFinished());
  EXPECT_TRUE(posted) << "settled before the line's job ended";
  EXPECT_EQ(client::line_jobs(), 0u);
}

}  // namespace settle_test
}  // namespace veltrix::appmodel
