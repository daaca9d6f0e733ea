// The assistant's load run on the simulated bench: one poll for a hold of a
// second, stops from the technician (between start and loop, mid-wait, from
// a real second thread), filing with and without a store, and a frame held
// before the run left alone.

#include "veltrix/diagnostics/load/load_run.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "../captures/stored_files.hpp"
#include "../snapshot/sim_bench.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::diagnostics::load {
namespace {

using namespace std::chrono_literals;
using test::kAura;

const quirks::ProfileLibrary kNoModels;

// Each call makes a separate flag, so the stop and closing flags of one run can be raised
// independently.
rdm::CancelFlag flag() { return std::make_shared<std::atomic<bool>>(false); }

LoadRequest aura_for(std::uint32_t seconds, std::uint32_t interval_ms = 1000) {
  LoadRequest r;
  r.uid = kAura;
  r.seconds = seconds;
  r.interval_ms = interval_ms;
  return r;
}

// The reference cast throws std::bad_cast if the controller runs on another clock, so use it only
// with a bench that has the fake one.
testing::FakeClock& fake_clock(rdm::Controller& controller) {
  return dynamic_cast<testing::FakeClock&>(controller.clock());
}

TEST(LoadRun, AHoldOfOneSecondEndsAtItsOnePollAndIsFiled) {
  testing::TempDir dir;
  const std::optional<captures::Captures> store(std::in_place, dir.path());
  test::Bench bench;
  const LoadStops stops{flag(), flag(), [] { return false; }};
  const auto report = load_run(bench.controller, stops, store, {}, kNoModels, text::Locale(),
                               aura_for(1), nullptr);
  ASSERT_TRUE(report) << report.error().message();
  EXPECT_EQ(report->uid, kAura);
  // The one poll, due when the time is up, finds the hold due and ends it.
  EXPECT_EQ(report->polls, 0u);
  // One second passes on the fake clock only, so the exact value can be expected and the test does
  // not really wait.
  EXPECT_DOUBLE_EQ(report->held_s, 1.0);
  EXPECT_TRUE(report->output_ended);
  EXPECT_TRUE(report->new_to_bench);
  EXPECT_TRUE(report->problems.empty());
  EXPECT_FALSE(bench.sim->held_dmx());
  EXPECT_TRUE(bench.controller.cancel_flags().empty());  // both flags taken off again
  // The store must hold exactly one load for the unit, and it must read back equal to the returned
  // report.
  EXPECT_EQ(store->loads(kAura), std::vector{*report});
  // Waits are cut into slices no longer than kStopSlice, which bounds how long a stop can go
  // unnoticed.
  for (const auto& slept : fake_clock(bench.controller).sleeps()) EXPECT_LE(slept, kStopSlice);
}

TEST(LoadRun, StopsEndTheRunWithAReportAndOutputDown) {
  struct Case {
    const char* name;
    // Arranges the stop on the bench; the stops given to the run.
    std::function<LoadStops(test::Bench&)> arrange;
    // Whether at least one poll is expected before the stop takes effect.
    bool polled;
  };
  const std::vector<Case> cases = {
      {"the call cancelled between start and loop: no poll",
       [](test::Bench& b) {
         // Turns true as soon as the simulator holds a frame, that is, once output has started but
         // before the first wait.
         return LoadStops{flag(), flag(), [&b] { return b.sim->held_dmx().has_value(); }};
       },
       false},
      {"the technician's Stop during the fifth wait",
       [](test::Bench& b) {
         // The sleep hook plays the technician on the test's own thread. It captures a copy of the
         // shared pointer, so it raises the very flag the run watches. The counter is shared as
         // well, because a by-value capture could not be changed in a non-mutable lambda.
         LoadStops stops{flag(), flag(), [] { return false; }};
         auto stop = stops.stop;
         auto slices = std::make_shared<int>(0);
         fake_clock(b.controller).on_sleep([stop, slices](rdm::Duration) {
           // Five 50 ms slices make 250 ms, well short of the first poll at 1 s, so no poll is
           // expected.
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
           // Twenty slices make one second, so the 61st sleep comes just after three seconds of
           // waiting, when polls have already been counted.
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
    // A hold of 600 s leaves the stop as the only thing that can end the run early, which the
    // held_s check below confirms.
    const auto report = load_run(bench.controller, stops, std::nullopt, {}, kNoModels,
                                 text::Locale(), aura_for(600), nullptr);
    // A stop is not an error: the run still gives a report.
    ASSERT_TRUE(report) << report.error().message();
    EXPECT_EQ(report->polls > 0, c.polled);
    EXPECT_LT(report->held_s, 600);
    EXPECT_TRUE(report->output_ended);
    EXPECT_FALSE(bench.sim->held_dmx());
    EXPECT_TRUE(bench.controller.cancel_flags().empty());
  }
}

TEST(LoadRun, ARealStopFromAnotherThread) {
  // Built without the fake clock, so the 300 ms delay of the other thread falls in the middle of a
  // real hold.
  rdm::Controller controller(std::make_unique<rdm::sim::SimResponder>(rdm::sim::bench()), test::kMe);
  const LoadStops stops{flag(), flag(), [] { return false; }};
  std::thread technician([stop = stops.stop] {
    std::this_thread::sleep_for(300ms);
    stop->store(true);
  });
  const auto report = load_run(controller, stops, std::nullopt, {}, kNoModels, text::Locale(),
                               aura_for(600, 100), nullptr);
  // Join before the first ASSERT: a failed one returns from the test, and destroying a joinable
  // thread would terminate the program.
  technician.join();
  ASSERT_TRUE(report) << report.error().message();
  EXPECT_TRUE(report->output_ended);
  EXPECT_FALSE(controller.transport().held_dmx());
}

TEST(LoadRun, FilingAndRefusals) {
  {
    SCOPED_TRACE("a store that cannot be written");
    testing::TempDir dir;
    // A regular file stands at the store's root, so no folder can be made beneath it.
    captures::test::write_text(dir.path() / "root", "a file where the store goes");
    const std::optional<captures::Captures> store(std::in_place, dir.path() / "root");
    test::Bench bench;
    const auto report = load_run(bench.controller, {flag(), flag(), {}}, store, {}, kNoModels,
                                 text::Locale(), aura_for(1), nullptr);
    // Failing to file does not fail the run; the report comes back with the problem as its last
    // entry.
    ASSERT_TRUE(report) << report.error().message();
    ASSERT_FALSE(report->problems.empty());
    EXPECT_EQ(report->problems.back().id(), "load-not-saved");
  }
  {
    SCOPED_TRACE("a frame held before the run is left alone");
    test::Bench bench;
    rdm::DmxFrame frame;
    // A recognisable level in slot 1 lets the last check prove that the held frame was not
    // altered.
    ASSERT_TRUE(frame.set(1, 99));
    ASSERT_TRUE(bench.sim->send_dmx(frame));
    const auto report = load_run(bench.controller, {flag(), flag(), {}}, std::nullopt, {},
                                 kNoModels, text::Locale(), aura_for(1), nullptr);
    ASSERT_FALSE(report);
    EXPECT_EQ(report.error().kind(), LoadError::Kind::Busy);
    EXPECT_EQ(bench.sim->held_dmx(), frame);
  }
  {
    SCOPED_TRACE("a unit left alone");
    test::Bench bench;
    LoadRequest request = aura_for(1);
    // The request names kAura as its unit while the choice leaves that same unit out, so no
    // fixture remains to load.
    request.chosen = chosen::Chosen{{kAura}, false};
    const auto report = load_run(bench.controller, {flag(), flag(), {}}, std::nullopt, {},
                                 kNoModels, text::Locale(), request, nullptr);
    ASSERT_FALSE(report);
    EXPECT_EQ(report.error().kind(), LoadError::Kind::NoSingleFixture);
    EXPECT_EQ(report.error().sentence()->id(), "watch-left-alone");
    // The refusal comes without any output left on the line.
    EXPECT_FALSE(bench.sim->held_dmx());
  }
}

}  // namespace
}  // namespace veltrix::diagnostics::load
