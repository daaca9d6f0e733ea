// The assistant's load run on the simulated bench: one poll for a hold of a
// second, stops from the technician (between start and loop, mid-wait, from
// a real second thread), filing with and without a store, a frame held
// before the run left alone, and output and the running-task entry ended
// together however the load ends.

#include "veltrix/tasks/load_test/load_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

#include "captures/stored_files.hpp"
#include "snapshot/sim_bench.hpp"
#include "../sweep/sweep_bench.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::tasks::load_test {
namespace load_run_test {

using namespace std::chrono_literals;
using test::kAura;

// Every call in these tests passes this empty library, so what a run does here does not depend on
// any model's profile.
const knowledge::quirks::ProfileLibrary kNoModels;

// Each call makes a flag of its own, so the stop and closing flags of one LoadStops can be raised
// separately. The pointer is shared: a copy kept by a test raises the very flag the run watches.
rdm::CancelFlag flag() { return std::make_shared<std::atomic<bool>>(false); }

// At the default interval of 1000 ms, a hold of one second has its first poll due at the moment
// the hold ends.
load::LoadRequest aura_for(std::uint32_t seconds, std::uint32_t interval_ms = 1000) {
  load::LoadRequest r;
  r.uid = kAura;
  r.seconds = seconds;
  r.interval_ms = interval_ms;
  return r;
}

// Casts to a reference, so a controller on another kind of clock throws std::bad_cast instead of
// handing back a null pointer.
testing::FakeClock& fake_clock(rdm::Controller& controller) {
  return dynamic_cast<testing::FakeClock&>(controller.clock());
}

TEST(LoadRun, AHoldOfOneSecondEndsAtItsOnePollAndIsFiled) {
  testing::TempDir dir;
  const std::optional<stores::captures::Captures> store(std::in_place, dir.path());
  test::Bench bench;
  const LoadStops stops{flag(), flag(), [] { return false; }};
  const auto report = load_run(bench.controller, stops, store, {}, kNoModels, text::Locale(),
                               aura_for(1), nullptr);
  ASSERT_TRUE(report) << report.error().message();
  EXPECT_EQ(report->uid, kAura);
  // The one poll, due when the time is up, finds the hold due and ends it.
  EXPECT_EQ(report->polls, 0u);
  // The wait runs on the fake clock, so the time held can be compared to exactly one second, not
  // to a range.
  EXPECT_DOUBLE_EQ(report->held_s, 1.0);
  EXPECT_TRUE(report->output_ended);
  EXPECT_TRUE(report->new_to_bench);
  EXPECT_TRUE(report->problems.empty());
  EXPECT_FALSE(bench.sim->held_dmx());
  EXPECT_TRUE(bench.controller.cancel_flags().empty());  // both flags taken off again
  // The store has to give back the same report the caller got, field for field, and just the one.
  EXPECT_EQ(store->loads(kAura), std::vector{*report});
  // No sleep may be longer than a slice: that bounds how long a raised flag can go unnoticed while
  // the run waits for its next poll.
  for (const auto& slept : fake_clock(bench.controller).sleeps()) EXPECT_LE(slept, kStopSlice);
}

TEST(LoadRun, StopsEndTheRunWithAReportAndOutputDown) {
  struct Case {
    const char* name;
    // Arranges the stop on the bench; the stops given to the run.
    std::function<LoadStops(test::Bench&)> arrange;
    // Whether the report must count at least one poll; the exact number is left open.
    bool polled;
  };
  const std::vector<Case> cases = {
      {"the call cancelled between start and loop: no poll",
       [](test::Bench& b) {
         // Asks the simulated line itself, so the answer turns true as soon as a frame is held.
         // The run therefore gets its output up and is stopped before the first poll. The bench is
         // captured by reference and outlives the run.
         return LoadStops{flag(), flag(), [&b] { return b.sim->held_dmx().has_value(); }};
       },
       false},
      {"the technician's Stop during the fifth wait",
       [](test::Bench& b) {
         LoadStops stops{flag(), flag(), [] { return false; }};
         // A copy of the pointer, not of the flag: the sleep hook and the stops returned below
         // share one flag.
         auto stop = stops.stop;
         // The count is on the heap because the hook stays in the clock after this lambda has
         // returned.
         auto slices = std::make_shared<int>(0);
         fake_clock(b.controller).on_sleep([stop, slices](rdm::Duration) {
           // Five slices of 50 ms end 250 ms into the wait, well before the first poll at 1 s, so
           // the report must count no polls.
           if (++*slices == 5) stop->store(true);
         });
         return stops;
       },
       false},
      {"the application closing after a few polls",
       [](test::Bench& b) {
         LoadStops stops{flag(), flag(), [] { return false; }};
         auto closing = stops.closing;
         auto slices = std::make_shared<int>(0);
         fake_clock(b.controller).on_sleep([closing, slices](rdm::Duration) {
           // A second is 20 slices of 50 ms, so three seconds take 60 and the flag goes up in the
           // 61st, by when polls have been made.
           if (++*slices == 3 * 20 + 1) closing->store(true);  // 50 ms slices, 1 s apart
         });
         return stops;
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Bench bench;
    const LoadStops stops = c.arrange(bench);
    // Ten minutes are asked for, so a time held below 600 s shows that the stop ended the run and
    // not the hold running out.
    const auto report = load_run(bench.controller, stops, std::nullopt, {}, kNoModels,
                                 text::Locale(), aura_for(600), nullptr);
    ASSERT_TRUE(report) << report.error().message();
    EXPECT_EQ(report->polls > 0, c.polled);
    EXPECT_LT(report->held_s, 600);
    EXPECT_TRUE(report->output_ended);
    EXPECT_FALSE(bench.sim->held_dmx());
    // The flags must come off the controller after a stop too: one left behind, already raised,
    // would cancel whatever the controller is asked next.
    EXPECT_TRUE(bench.controller.cancel_flags().empty());
  }
}

TEST(LoadRun, ARealStopFromAnotherThread) {
  // Built without the fake clock of the other tests, because two threads have to meet in real
  // time.
  rdm::Controller controller(std::make_unique<rdm::sim::SimResponder>(rdm::sim::bench()), test::kMe);
  // The run asks its stop tests only once its output is up: the first ask
  // lets the technician's thread press Stop, mid-hold, however long the
  // baseline before it took.
  std::atomic<bool> holding{false};
  const LoadStops stops{flag(), flag(), [&holding] {
                          // The value is stored before the notification, so a technician's thread
                          // that starts to wait late sees true at once and cannot miss the signal.
                          holding.store(true);
                          holding.notify_one();
                          return false;
                        }};
  std::thread technician([stop = stops.stop, &holding] {
    // Returns once the value is no longer false, whether that happened before or during the wait.
    holding.wait(false);
    stop->store(true);
  });
  const auto report = load_run(controller, stops, std::nullopt, {}, kNoModels, text::Locale(),
                               aura_for(600, 100), nullptr);
  // Joined ahead of the assertions: a failing ASSERT leaves the function, and destroying a thread
  // that can still be joined ends the whole test program.
  technician.join();
  ASSERT_TRUE(report) << report.error().message();
  EXPECT_TRUE(report->output_ended);
  EXPECT_FALSE(controller.transport().held_dmx());
}

TEST(LoadRun, FilingAndRefusals) {
  {
    SCOPED_TRACE("a store that cannot be written");
    testing::TempDir dir;
    // A plain file stands where the store wants its directory, so nothing can be written below it.
    stores::captures::test::write_text(dir.path() / "root", "a file where the store goes");
    const std::optional<stores::captures::Captures> store(std::in_place, dir.path() / "root");
    test::Bench bench;
    // The third stop is left empty; the run must still go through with the two flags alone.
    const auto report = load_run(bench.controller, {flag(), flag(), {}}, store, {}, kNoModels,
                                 text::Locale(), aura_for(1), nullptr);
    // A report that cannot be filed does not fail the load: the caller still gets it, with the
    // filing problem last in its list.
    ASSERT_TRUE(report) << report.error().message();
    ASSERT_FALSE(report->problems.empty());
    EXPECT_EQ(report->problems.back().id(), "load-not-saved");
  }
  {
    SCOPED_TRACE("a frame held before the run is left alone");
    test::Bench bench;
    rdm::DmxFrame frame;
    // One slot at 99 makes the frame easy to tell from the load's own, so the comparison at the
    // end catches both a stopped and an overwritten output.
    ASSERT_TRUE(frame.set(1, 99));
    ASSERT_TRUE(bench.sim->send_dmx(frame));
    const auto report = load_run(bench.controller, {flag(), flag(), {}}, std::nullopt, {},
                                 kNoModels, text::Locale(), aura_for(1), nullptr);
    ASSERT_FALSE(report);
    EXPECT_EQ(report.error().kind(), load::LoadError::Kind::Busy);
    EXPECT_EQ(bench.sim->held_dmx(), frame);
  }
  {
    SCOPED_TRACE("a unit left alone");
    test::Bench bench;
    load::LoadRequest request = aura_for(1);
    // The unit to be loaded is the same one that is to be left alone, so no unit remains and the
    // run must refuse before any level goes up.
    request.chosen = chosen::Chosen{{kAura}, false};
    const auto report = load_run(bench.controller, {flag(), flag(), {}}, std::nullopt, {},
                                 kNoModels, text::Locale(), request, nullptr);
    ASSERT_FALSE(report);
    EXPECT_EQ(report.error().kind(), load::LoadError::Kind::NoSingleFixture);
    EXPECT_EQ(report.error().sentence()->id(), "watch-left-alone");
    EXPECT_FALSE(bench.sim->held_dmx());
  }
}

TEST(HeldLoad, OutputEndsAndTheEntryStaysWhileOutputIsOnHoweverTheLoadEnds) {
  struct Case {
    const char* name;
    bool stop_check_throws;
    bool stopping_throws;  // ending output fails as well
    bool output_left_on;
    bool entry_after;  // the load's entry is still in the marker after the call
  };
  const std::vector<Case> cases = {
      {"the hold runs its time", false, false, false, false},
      // A failed task leaves its entry as a crash would, its output ended.
      {"the stop check throws while levels are up", true, false, false, true},
      {"the stop check throws and output cannot be ended", true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const state::running::Marking marking{"sim", std::nullopt,
                                   state::running::Marker::create(dir.path(), "bench", 7, "app"), true};
    // Reads the marker file anew at each call, so it can be used during the stop as well as after
    // the load. An entry counts if it is a load and is marked as holding output.
    const auto load_entries = [&] {
      return std::ranges::count_if(marking.marker->file().tasks, [](const state::running::Task& t) {
        return t.kind == state::running::TaskKind::Load && t.holds_output;
      });
    };
    test::SweepBench bench(test::line_of({"aura"}));
    std::vector<std::ptrdiff_t> entries_at_stop;
    // The entry count is taken before the throw, so a stop that fails is recorded like one that
    // works.
    bench.line->on_stop = [&] {
      entries_at_stop.push_back(load_entries());
      if (c.stopping_throws) throw std::runtime_error("the interface went away");
    };
    const std::function<bool()> stop = [&] {
      // Waits for a held frame before it throws; thrown earlier, the error would come before there
      // was any output to end.
      if (c.stop_check_throws && bench.line->held_dmx()) throw std::runtime_error("stop check");
      return false;
    };
    const auto run = [&] {
      return held_load(bench.controller, std::nullopt, {}, kNoModels, text::Locale(), aura_for(2),
                       &marking, stop, {});
    };
    // The error from the stop check must reach the caller, though output is ended on the way out.
    if (c.stop_check_throws) {
      EXPECT_THROW((void)run(), std::runtime_error);
    } else {
      const auto held = run();
      ASSERT_TRUE(held) << held.error().message();
      EXPECT_TRUE(held->report.output_ended);
    }
    EXPECT_EQ(bench.line->held_dmx().has_value(), c.output_left_on);
    // The tape tells whether a stop really went out on the line: in the case where the hook
    // throws, none may be found there.
    const bool stop_sent = std::ranges::any_of(bench.tape, [](const rdm::wire::Exchange& e) {
      return e.kind == rdm::wire::Kind::DmxStop;
    });
    EXPECT_EQ(stop_sent, !c.output_left_on);
    // Every stop asked for came while the load's entry was listed.
    ASSERT_FALSE(entries_at_stop.empty());
    for (const auto listed : entries_at_stop) EXPECT_EQ(listed, 1);
    // The entry goes after a load that ran its time and stays after one that threw, even if its
    // output did end.
    EXPECT_EQ(load_entries(), c.entry_after ? 1 : 0);
  }
}

}  // namespace load_run_test
}  // namespace veltrix::tasks::load_test
