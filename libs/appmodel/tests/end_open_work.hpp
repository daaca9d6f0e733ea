#pragma once
// end_open_work: what a test's model still has going as the test ends, run
// to its end round by round. Each round the clock moves an hour on (every
// pause over), `fail_open` fails every call still open, and testing::settle
// runs what that set going (the events it posts, the background jobs it
// starts). Rounds go on until one finds nothing to do: no wait finished, no
// event delivered, no new call asked, no new pause. It never waits on wall
// time; it fails the test (and says false) when background work still runs
// at `limit`, or when the model still works after kMostRounds rounds
// (run_open_work only says so).
//
//   ~Bench() {
//     end_open_work({test.clock.get(), [&] { line->fail_open(); }, [&] { return line->calls.size(); }});
//     model.reset();
//     expect_background_ended();
//   }

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>

#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/settable_clock.hpp"
#include "veltrix/testing/qt/settle.hpp"

namespace veltrix::appmodel {

struct OpenWork {
  // Moved an hour on each round; none for a model on the system clock.
  testing::SettableClock* clock = nullptr;
  // Fails every call still open (on every line, opening, listing).
  std::function<void()> fail_open = [] {};
  // How many calls were asked so far (of every line); a new one is work.
  std::function<std::size_t()> asked = [] { return std::size_t{0}; };
};

// More rounds than any chain of pauses and calls a test leaves takes to end.
inline constexpr int kMostRounds = 50;

// How a run of the rounds ended.
struct OpenWorkEnd {
  bool ended = true;      // a round found nothing left to do
  bool running = false;   // background work still ran at the limit
  testing::Settled left;  // the jobs still queued or running then
};

// The rounds, said how they ended, never failing the test.
inline OpenWorkEnd run_open_work(const OpenWork& work, std::chrono::milliseconds limit = testing::kQtWait) {
  for (int round = 1;; ++round) {
    const std::size_t asked = work.asked();
    const std::size_t pauses = work.clock ? work.clock->waiting() : 0;
    const std::size_t woken = work.clock ? work.clock->advance(std::chrono::hours(1)) : 0;
    work.fail_open();
    const testing::Settled settled = testing::settle(limit);
    if (!settled.done) return {false, true, settled};
    const std::size_t waiting = work.clock ? work.clock->waiting() : 0;
    if (woken == 0 && settled.events == 0 && work.asked() == asked && waiting <= pauses) return {};
    if (round == kMostRounds) return {false, false, {}};
  }
}

// The rounds, failing the test (false) when they did not end.
inline bool end_open_work(const OpenWork& work, std::chrono::milliseconds limit = testing::kQtWait) {
  const OpenWorkEnd end = run_open_work(work, limit);
  if (end.running)
    ADD_FAILURE() << "work still running as the test ends (" << testing::jobs_left(end.left) << ")";
  else if (!end.ended)
    ADD_FAILURE() << "the model still works after " << kMostRounds << " rounds at the test's end";
  return end.ended;
}

// What a model's end lets go in the background (its lines' clients), run
// to its end: the test fails when it still runs at `limit`.
inline void expect_background_ended(std::chrono::milliseconds limit = testing::kQtWait) {
  const testing::Settled settled = testing::settle(limit);
  EXPECT_TRUE(settled.done) << "work still running as the test ends, after the model went ("
                            << testing::jobs_left(settled) << ")";
}

}  // namespace veltrix::appmodel
