// The model's loops: their waits end when the clock moves on or the task is
// cancelled, their waits on calls when the call ends or the task is
// abandoned, and the handle's done() tells when the loop has ended.

#include "veltrix/appmodel/task_handle.hpp"

#include <gtest/gtest.h>

#include <QtCore/QPromise>
#include <QtCore/QTimer>
#include <functional>
#include <optional>
#include <stdexcept>

#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/settable_clock.hpp"

namespace veltrix::appmodel {
namespace task_handle_test {

using namespace std::chrono_literals;
using testing::wait_until;

TEST(TaskHandle, ALoopSleepsOnTheClockAndStopsAtOnceWhenCancelled) {
  testing::SettableClock clock;
  int rounds = 0;
  std::optional<bool> last_sleep;
  TaskHandle loop = start_task([&](TaskHandle self) -> QCoro::Task<> {
    while (true) {
      bool slept = co_await sleep_for(self, clock, 2s);
      last_sleep = slept;
      if (!slept) co_return;
      ++rounds;
    }
  });
  EXPECT_EQ(clock.waiting(), 1u);
  clock.advance(1s);
  QCoreApplication::processEvents();
  EXPECT_EQ(rounds, 0);
  clock.advance(1s);
  ASSERT_TRUE(wait_until([&] { return rounds == 1; }));
  clock.advance(2s);
  ASSERT_TRUE(wait_until([&] { return rounds == 2; }));

  EXPECT_FALSE(loop.done().isFinished());
  loop.cancel();
  ASSERT_TRUE(wait_until([&] { return loop.done().isFinished(); }));
  EXPECT_EQ(last_sleep, false);
  EXPECT_EQ(rounds, 2);
  EXPECT_TRUE(loop.cancelled());
}

TEST(TaskHandle, AWaitOfNoTimeStillLetsTheEventLoopTurn) {
  // A loop whose every wait is over at once (an interval of zero or less)
  // runs one round per turn of the event loop instead of holding the thread.
  for (auto every : {0ms, -5ms}) {
    SCOPED_TRACE(every.count());
    testing::SettableClock clock;
    int rounds = 0;
    TaskHandle loop = start_task([&](TaskHandle self) -> QCoro::Task<> {
      while (rounds < 1000) {
        bool slept = co_await sleep_for(self, clock, every);
        if (!slept) co_return;
        ++rounds;
      }
    });
    EXPECT_EQ(rounds, 0) << "the first wait returned to the caller";
    bool turned = false;
    QTimer::singleShot(0, [&] { turned = true; });
    ASSERT_TRUE(wait_until([&] { return turned; }));
    EXPECT_LT(rounds, 1000) << "the loop let other work run";
    loop.cancel();
    ASSERT_TRUE(wait_until([&] { return loop.done().isFinished(); }));
  }
}

TEST(TaskHandle, ASleepAfterTheCancelEndsAtOnceAndATaskThatThrowsStillEnds) {
  testing::SettableClock clock;
  TaskHandle cancelled;
  cancelled.cancel();
  std::optional<bool> slept;
  start_task(
      [&](TaskHandle) -> QCoro::Task<> { slept = co_await sleep_for(cancelled, clock, 1h); });
  ASSERT_TRUE(wait_until([&] { return slept.has_value(); }));
  EXPECT_FALSE(*slept);
  EXPECT_EQ(clock.waiting(), 0u);

  TaskHandle failing = start_task([](TaskHandle) -> QCoro::Task<> {
    throw std::runtime_error("the watch failed");
    co_return;
  });
  ASSERT_TRUE(wait_until([&] { return failing.done().isFinished(); }));
}

TEST(TaskHandle, AWaitOnACallEndsWithTheCallOrTheAbandonNotTheCancel) {
  // What happens to the call (or the task) while the wait is on, and what
  // the wait then says: true once the call has ended, false when abandoned.
  struct Case {
    const char* name;
    std::function<void(QPromise<int>&, const TaskHandle&)> meanwhile;
    std::optional<bool> said;  // none: still waiting
  };
  const Case cases[] = {
      {"answered", [](QPromise<int>& call, const TaskHandle&) { call.addResult(7); call.finish(); },
       true},
      {"failed",
       [](QPromise<int>& call, const TaskHandle&) {
         call.setException(std::make_exception_ptr(std::runtime_error("no answer")));
         call.finish();
       },
       true},
      {"dropped", [](QPromise<int>& call, const TaskHandle&) { call.future().cancel(); call.finish(); },
       true},
      {"cancelled", [](QPromise<int>&, const TaskHandle& task) { task.cancel(); }, std::nullopt},
      {"abandoned", [](QPromise<int>&, const TaskHandle& task) { task.abandon(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QPromise<int> call;
    call.start();
    std::optional<bool> said;
    TaskHandle task = start_task([&](TaskHandle self) -> QCoro::Task<> {
      QFuture<int> asked = call.future();
      auto waiting = wait_on(self, asked);
      said = co_await waiting;
    });
    QCoreApplication::processEvents();
    EXPECT_FALSE(said);
    c.meanwhile(call, task);
    if (c.said) {
      ASSERT_TRUE(wait_until([&] { return said.has_value(); }));
      EXPECT_EQ(said, c.said);
    } else {
      for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
      EXPECT_FALSE(said) << "a cancel lets the call answer";
      call.addResult(1);
      call.finish();  // a cancelled task's call still answers
      ASSERT_TRUE(wait_until([&] { return said.has_value(); }));
      EXPECT_EQ(said, true);
    }
    ASSERT_TRUE(wait_until([&] { return task.done().isFinished(); }));
    if (!call.future().isFinished()) call.finish();
  }

  // A task abandoned before does not wait at all.
  TaskHandle abandoned;
  abandoned.abandon();
  QPromise<void> never;
  never.start();
  std::optional<bool> said;
  start_task([&](TaskHandle) -> QCoro::Task<> {
    auto waiting = wait_on(abandoned, never.future());
    said = co_await waiting;
  });
  ASSERT_TRUE(wait_until([&] { return said.has_value(); }));
  EXPECT_EQ(said, false);
  EXPECT_TRUE(abandoned.cancelled());
  never.finish();
}

TEST(TaskHandle, WhatFollowsATaskHearsItsEndOnce) {
  // However the task ends, and whether its last handle goes before its end
  // (the task's own frame lets the task go) or after, a continuation on
  // done() runs once. A promise finished a second time runs its continuation
  // again, on what the first run moved out: a crash.
  enum class End { Slept, Cancelled, Threw };
  struct Case {
    const char* name;
    End end;
    bool handle_kept;  // past the end, let go after it
  };
  const Case cases[] = {
      {"slept, handle kept", End::Slept, true},        {"slept, handle let go first", End::Slept, false},
      {"cancelled, handle kept", End::Cancelled, true}, {"cancelled, handle let go first", End::Cancelled, false},
      {"threw, handle kept", End::Threw, true},         {"threw, handle let go first", End::Threw, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::SettableClock clock;
    int heard = 0;
    std::optional<TaskHandle> task = start_task([&clock, end = c.end](TaskHandle self) -> QCoro::Task<> {
      auto sleeping = sleep_for(self, clock, 1s);
      co_await sleeping;
      if (end == End::Threw) throw std::runtime_error("the watch failed");
    });
    QFuture<void> done = task->done();
    QFuture<void> followed = done.then(QtFuture::Launch::Sync, [&heard] { ++heard; });
    TaskHandle cancelling = *task;
    if (!c.handle_kept) task.reset();
    if (c.end == End::Cancelled)
      cancelling.cancel();
    else
      clock.advance(1s);
    cancelling = TaskHandle();
    ASSERT_TRUE(wait_until([&] { return done.isFinished(); }));
    EXPECT_EQ(heard, 1);
    task.reset();  // the last handle: the task's state goes
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(followed.isFinished());
  }
}

TEST(TaskHandle, HandlesCompareByTheTaskTheyName) {
  TaskHandle a;
  TaskHandle copy = a;
  EXPECT_EQ(a, copy);
  EXPECT_NE(a, TaskHandle());
}

}  // namespace task_handle_test
}  // namespace veltrix::appmodel
