// The load test of the one monitored unit on the simulated bench: the plan
// that sends nothing, the start with its task entry, the timer that ends the
// run once the clock passes its end, the report handed over once, and the
// refusals, which leave nothing behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "failure.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace monitor_load_test {

namespace fs = std::filesystem;
using checks::failure;
using state::running::TaskKind;

const rdm::Uid kAura = *rdm::Uid::parse("4D50:0A1B2C3D");
const rdm::Uid kDimmer = *rdm::Uid::parse("7FF1:00000042");

// The simulated bench on a FakeClock whose sleeps on any thread but the
// test's wait, once the time has moved, until the test opens the gate: a
// timer thread steps once and then waits for the test.
struct Bench {
  std::shared_ptr<testing::FakeClock> clock = std::make_shared<testing::FakeClock>();
  std::shared_ptr<std::atomic<bool>> gate = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<Session> line;

  explicit Bench(const std::optional<fs::path>& store = std::nullopt) {
    line = Session::simulated(clock);
    line->set_captures_dir(store ? std::optional<std::string>(store->string()) : std::nullopt);
    clock->on_sleep([gate = gate, test = std::this_thread::get_id()](rdm::Duration) {
      while (std::this_thread::get_id() != test && !gate->load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  }
  ~Bench() {
    gate->store(true);
    line->release_line();
  }
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;

  // The entries of `kind` in this process's running-task marker, none
  // without markers.
  std::size_t tasks(TaskKind kind) const {
    if (!line->core().marking) return 0;
    std::size_t n = 0;
    for (const auto& task : line->core().marking->marker->file().tasks)
      if (task.kind == kind) ++n;
    return n;
  }
  std::size_t sent_since(std::uint64_t mark) const { return line->core().tape.since(mark).size(); }
};

void wait_until(const std::function<bool()>& done) {
  for (int i = 0; i < 2000 && !done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

constexpr const char* kRequest = R"({"level":128,"seconds":30})";

TEST(MonitorLoad, PlanSendsNothingAndTheTimerEndsTheRunOnceItsTimeHasPassed) {
  testing::TempDir store;
  Bench bench(store.path());
  (void)bench.line->monitor_start(kAura);
  EXPECT_EQ(json::monitor_load_json(*bench.line), std::nullopt);

  const auto mark = bench.line->core().tape.mark();
  const std::string plan_text = json::monitor_load_plan_json(*bench.line, kRequest);
  EXPECT_EQ(bench.sent_since(mark), 0u);
  const auto plan = nlohmann::json::parse(plan_text);
  EXPECT_EQ(plan_text.find(R"({"profile_plan":)"), 0u) << plan_text;
  for (const char* key : {"rested", "overrides", "plan", "notes"}) EXPECT_TRUE(plan.contains(key)) << key;
  EXPECT_EQ(plan["plan"]["fixture"], kAura.to_string());

  const auto started = nlohmann::json::parse(json::monitor_load_start_json(*bench.line, kRequest));
  EXPECT_EQ(started["level"], 128);
  const std::uint64_t ends_ms = started["ends_ms"];
  EXPECT_EQ(ends_ms - started["started_ms"].get<std::uint64_t>(), 30'000u);
  if (bench.line->core().marking) {
    EXPECT_EQ(bench.tasks(TaskKind::Load), 1u);
  }
  EXPECT_EQ(nlohmann::json::parse(*json::monitor_load_json(*bench.line)), started);
  EXPECT_TRUE(bench.line->core().hold_controller()->transport().held_dmx());

  // The timer waits at its first step; the clock passes the end; it ends the run.
  bench.clock->advance(std::chrono::seconds(31));
  bench.gate->store(true);
  wait_until([&] { return !bench.line->monitor_load(); });
  ASSERT_EQ(json::monitor_load_json(*bench.line), std::nullopt);
  EXPECT_EQ(bench.tasks(TaskKind::Load), 0u);
  EXPECT_FALSE(bench.line->core().hold_controller()->transport().held_dmx());
  // Filed in the unit's folder, and handed over by the first stop only.
  const auto filed = bench.line->core().settings->captures.get();
  ASSERT_TRUE(*filed);
  EXPECT_EQ((*filed)->loads(kAura).size(), 1u);
  const auto report = json::monitor_load_stop_json(*bench.line);
  ASSERT_TRUE(report);
  EXPECT_EQ(nlohmann::json::parse(*report)["uid"], kAura.to_string());
  EXPECT_EQ(json::monitor_load_stop_json(*bench.line), std::nullopt);
}

TEST(MonitorLoad, StopEndsTheRunAndHandsItsReportOverOnce) {
  Bench bench;
  (void)bench.line->monitor_start(kAura);
  (void)bench.line->monitor_load_start(json::load_request(kRequest));
  bench.line->cancel_poll();
  const auto report = bench.line->monitor_load_stop();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->uid, kAura);
  EXPECT_FALSE(bench.line->monitor_load());
  EXPECT_EQ(bench.tasks(TaskKind::Load), 0u);
  EXPECT_FALSE(bench.line->core().hold_controller()->transport().held_dmx());
  // The stop cleared the cut, and the poll has nothing more to hand over.
  const auto poll = bench.line->monitor_poll();
  EXPECT_FALSE(poll.cut);
  EXPECT_FALSE(poll.ended_load);
  EXPECT_FALSE(bench.line->monitor_load_stop());

  // A run the poll handed over is not handed over again by a stop.
  (void)bench.line->monitor_load_start(json::load_request(kRequest));
  bench.clock->advance(std::chrono::seconds(31));
  EXPECT_TRUE(bench.line->monitor_poll().ended_load);
  EXPECT_FALSE(bench.line->monitor_load_stop());

  // Without a monitor: the cut is cleared, nothing else.
  bench.line->monitor_stop();
  bench.line->cancel_poll();
  EXPECT_FALSE(bench.line->monitor_load_stop());
  EXPECT_FALSE(bench.line->core().poll_cancel->load());
}

TEST(MonitorLoad, RefusalsLeaveNoTaskNoTimerAndSendNothing) {
  struct Case {
    const char* name;
    std::vector<rdm::Uid> watched;
    bool assistant = false;
    bool closing = false;
    std::string request = kRequest;
    std::string says;
  };
  const std::string one = std::string(kOneFixture);
  for (const Case& c : std::vector<Case>{
           {"nothing monitored", {}, false, false, kRequest, one},
           {"a line of two", {kAura, kDimmer}, false, false, kRequest, one},
           {"an assistant's watch of two", {kAura, kDimmer}, true, false, kRequest,
            std::string(kAssistantWatching)},
           {"closing", {kAura}, false, true, kRequest,
            "Veltrix is closing and has taken its output off the line; nothing more is sent"},
           {"a slot outside the fixture", {kAura}, false, false, R"({"slots":[[500,10]]})", ""},
           {"a request that does not read", {kAura}, false, false, R"({"level":300})", ""},
       }) {
    SCOPED_TRACE(c.name);
    Bench bench;
    if (c.watched.size() == 1) (void)bench.line->monitor_start(c.watched.front());
    if (c.watched.size() > 1) (void)bench.line->monitor_start_line(c.watched, false);
    bench.line->core().agent_watching.store(c.assistant);
    bench.line->core().released->store(c.closing);
    const auto mark = bench.line->core().tape.mark();
    const std::string said = failure([&] { (void)json::monitor_load_start_json(*bench.line, c.request); });
    if (c.says.empty()) {
      EXPECT_NE(said, "(no failure)");
    } else {
      EXPECT_EQ(said, c.says);
    }
    // The planning refuses alike where the start does before the line.
    if (!c.closing && !c.assistant && !c.says.empty()) {
      EXPECT_EQ(failure([&] { (void)json::monitor_load_plan_json(*bench.line, c.request); }), c.says);
    }
    EXPECT_EQ(bench.line->core().hold_controller()->transport().held_dmx(), std::nullopt);
    if (!c.says.empty()) {
      EXPECT_EQ(bench.sent_since(mark), 0u);
    }
    EXPECT_EQ(bench.tasks(TaskKind::Load), 0u);
    EXPECT_FALSE(bench.line->monitor_load());
    bench.line->core().released->store(false);
  }
}

}  // namespace monitor_load_test
}  // namespace veltrix::session
