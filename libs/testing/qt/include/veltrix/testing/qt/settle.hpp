#pragma once
// settle: runs the GUI thread's events until nothing is left to run: no job
// of the model's background threads (the background pool's, the quit thread's)
// or of a line's executor (a line's last calls as it is let go) queued or
// still running, no event posted, no deferred delete. It waits
// for what runs, never for time: a timer not due is no work left (a test's
// model waits on its settable clock). `limit` only bounds it: work still
// going then (a job that does not end, a loop that posts itself again) is
// work a test left running as it ends, writing into what goes with it, and
// is said so (`done` false), not waited for any longer.
//
//   const testing::Settled settled = testing::settle();
//   EXPECT_TRUE(settled.done) << testing::jobs_left(settled) << " still running";
//   settled.events   // 0: nothing was left to run
//
// settled(): the same as a test's check, before it looks at what did not
// happen (an answer dropped, a call not asked): everything that could have
// happened by then has, but for what waits on a clock (the test's settable
// clock: move it; a wall-clock timer: wait for what it looks at instead).
//
//   late.complete(answer);
//   ASSERT_TRUE(testing::settled());
//   EXPECT_FALSE(model.sheet()->answer) << "the late answer is dropped";

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "veltrix/testing/qt/qt_wait.hpp"

namespace veltrix::testing {

struct Settled {
  std::size_t events = 0;  // events delivered on the GUI thread meanwhile (a due timer's aside)
  bool done = true;        // false: work still went on at the limit
  std::size_t busy = 0;    // the background jobs still queued or running then
  std::size_t lines = 0;   // the line jobs still queued or running then
};

// What still ran at the limit: "2 background jobs, 1 line jobs".
inline std::string jobs_left(const Settled& settled) {
  return std::to_string(settled.busy) + " background jobs, " + std::to_string(settled.lines) + " line jobs";
}

Settled settle(std::chrono::milliseconds limit = kQtWait);

inline ::testing::AssertionResult settled(std::chrono::milliseconds limit = kQtWait) {
  const Settled settled = settle(limit);
  if (settled.done) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "work still running at the limit (" << jobs_left(settled) << ")";
}

}  // namespace veltrix::testing
