// The technician's monitor on the simulated bench: polls and their document,
// cut rounds, several units, stopping and filing, and the load timer.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <string_view>
#include <thread>

#include "failure.hpp"
#include "veltrix/tasks/monitor/session_journal.hpp"
#include "veltrix/tasks/load/load_request.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace monitor_test {

namespace fs = std::filesystem;
using checks::failure;

const rdm::Uid kAura = *rdm::Uid::parse("4D50:0A1B2C3D");
const rdm::Uid kDimmer = *rdm::Uid::parse("7FF1:00000042");

struct Bench {
  std::shared_ptr<testing::FakeClock> clock = std::make_shared<testing::FakeClock>();
  std::shared_ptr<Session> line;
  explicit Bench(const std::optional<fs::path>& store = std::nullopt) {
    line = Session::simulated(clock);
    line->set_captures_dir(store ? std::optional<std::string>(store->string()) : std::nullopt);
  }
};

// Every object's keys, at every depth, in byte order.
bool sorted_keys(const nlohmann::json& value, const std::string& text) {
  // nlohmann keeps objects sorted; what matters is the text, so the keys are
  // found in it in order.
  if (!value.is_object() && !value.is_array()) return true;
  if (value.is_object()) {
    std::size_t at = 0;
    for (const auto& [key, member] : value.items()) {
      const auto found = text.find('"' + key + "\":", at);
      if (found == std::string::npos) return false;
      at = found;
    }
  }
  for (const auto& member : value) {
    if (!sorted_keys(member, text)) return false;
  }
  return true;
}

TEST(Monitor, PollWithoutAMonitorFails) {
  Bench bench;
  EXPECT_EQ(failure([&] { (void)bench.line->monitor_poll(); }), "no monitoring session");
  EXPECT_EQ(failure([&] { (void)json::monitor_poll_json(*bench.line); }), "no monitoring session");
  EXPECT_FALSE(bench.line->monitor_uid());
  EXPECT_TRUE(bench.line->monitor_uids().empty());
  bench.line->monitor_stop();  // nothing to stop: no failure
}

TEST(Monitor, OneUnitPolledCutAndStopped) {
  testing::TempDir store;
  Bench bench(store.path());
  const auto baseline = nlohmann::json::parse(json::monitor_start(*bench.line, kAura.to_string()));
  EXPECT_EQ(baseline["uid"], kAura.to_string());
  EXPECT_EQ(bench.line->monitor_uid(), kAura);
  EXPECT_TRUE(bench.line->monitor_active());
  EXPECT_FALSE(bench.line->monitor_agent_active());
  ASSERT_TRUE(bench.line->last_saved_path());
  const fs::path journal = *bench.line->last_saved_path();

  const std::string text = json::monitor_poll_json(*bench.line);
  const auto poll = nlohmann::json::parse(text);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_FALSE(poll["cut"]);
  ASSERT_EQ(poll["samples"].size(), 1u);
  EXPECT_EQ(poll["sample"], poll["samples"][0]);
  EXPECT_TRUE(poll["sample"]["responded"]);
  EXPECT_TRUE(poll["sample"].contains("round_trip_us"));
  EXPECT_TRUE(poll["load"].is_null());
  EXPECT_TRUE(poll["ended_load"].is_null());
  EXPECT_TRUE(sorted_keys(poll, text)) << text;

  // A cut round, again and again until the monitor stops.
  bench.line->cancel_poll();
  for (int i = 0; i < 2; ++i) {
    const auto cut = nlohmann::json::parse(json::monitor_poll_json(*bench.line));
    EXPECT_TRUE(cut["cut"]);
    EXPECT_EQ(cut["events"], nlohmann::json::array());
    EXPECT_EQ(cut["samples"], nlohmann::json::array({nullptr}));
  }

  bench.line->monitor_stop();
  EXPECT_FALSE(bench.line->monitor_active());
  EXPECT_EQ(failure([&] { (void)bench.line->monitor_poll(); }), "no monitoring session");
  const auto filed = tasks::monitor::read_session(journal);
  ASSERT_TRUE(filed) << filed.error().message();
  EXPECT_EQ(filed->polls.size(), 1u);
  EXPECT_TRUE(filed->summary);

  // The stop cleared the cut: a new monitor polls normally.
  (void)bench.line->monitor_start(kAura);
  EXPECT_FALSE(bench.line->monitor_poll().cut);
}

TEST(Monitor, SilentUnitHasNoRoundTripKey) {
  MonitorPoll poll;
  tasks::poll::LeanSample silent;
  silent.at_ms = 5;
  poll.samples = {silent, std::nullopt};
  const std::string text = poll_document(poll).dump();
  EXPECT_EQ(text.find("round_trip_us"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("responded":false)"), std::string::npos) << text;
  EXPECT_EQ(
      text.find(
          R"({"cut":false,"ended_load":null,"events":[],"load":null,"sample":null,"samples":[{)"),
      0u)
      << text;
}

TEST(Monitor, SeveralUnitsAndAStartOverARunningMonitor) {
  testing::TempDir store;
  Bench bench(store.path());
  (void)bench.line->monitor_start(kDimmer);
  const fs::path first = *bench.line->last_saved_path();
  EXPECT_TRUE(bench.line->monitor_start_line({kAura, kDimmer}, false).fail.empty());
  // The first monitor was filed before the new one began.
  EXPECT_TRUE(tasks::monitor::read_session(first)->summary);

  EXPECT_FALSE(bench.line->monitor_uid());
  EXPECT_EQ(bench.line->monitor_uids(), (std::vector<rdm::Uid>{kAura, kDimmer}));
  const auto poll = nlohmann::json::parse(json::monitor_poll_json(*bench.line));
  ASSERT_EQ(poll["samples"].size(), 2u);
  EXPECT_EQ(poll["samples"][0]["responded"], true);
  EXPECT_TRUE(poll["sample"].is_null());
  EXPECT_TRUE(poll["load"].is_null());
  EXPECT_TRUE(poll["ended_load"].is_null());

  EXPECT_EQ(json::monitor_uids(*bench.line),
            (std::vector<std::string>{kAura.to_string(), kDimmer.to_string()}));
}

TEST(Monitor, UnitsThatCannotBeWatched) {
  Bench bench;
  const auto missing = *rdm::Uid::parse("7FF1:00000099");
  // One unit missing: left out with its sentence.
  const auto problems = bench.line->monitor_start_line({kDimmer, missing}, false).fail;
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].id(), "watch-baseline-failed");
  EXPECT_EQ(bench.line->monitor_uids(), std::vector<rdm::Uid>{kDimmer});
  // Every unit missing: the first one's error.
  EXPECT_NE(failure([&] { (void)bench.line->monitor_start(missing); }), "(no failure)");
  EXPECT_FALSE(bench.line->monitor_active());
  EXPECT_NE(failure([&] { (void)json::monitor_start(*bench.line, "not a uid"); }), "(no failure)");
}

TEST(Monitor, PollOnAReleasedLineFails) {
  Bench bench;
  (void)bench.line->monitor_start(kDimmer);
  bench.line->cancel_poll();
  bench.line->core().released->store(true);
  // Cancelled because the line is released: not a cut.
  EXPECT_NE(failure([&] { (void)bench.line->monitor_poll(); }), "(no failure)");
  // The release stops the monitor.
  EXPECT_TRUE(bench.line->release_line().empty());
  EXPECT_FALSE(bench.line->monitor_active());
}

// --- the load timer

tasks::load::LoadRequest hold_for(std::uint32_t seconds) {
  tasks::load::LoadRequest request;
  request.level = 128;
  request.seconds = seconds;
  return request;
}

// Starts a load on the monitored aura and hands back its hold's times.
std::pair<std::uint64_t, std::uint64_t> start_load(Session& line, std::uint32_t seconds) {
  auto& core = line.core();
  std::lock_guard slot(core.monitor_lock);
  const auto locale = core.settings->locale.get();
  auto held = core.hold_controller();
  auto& unit = core.monitor->sessions.front();
  auto started = unit.start_load(*held, core.models(), hold_for(seconds), *locale);
  EXPECT_TRUE(started) << started.error().message();
  return {unit.load->started_ms, unit.load->ends_ms};
}

bool under_load(Session& line) {
  auto& core = line.core();
  std::lock_guard slot(core.monitor_lock);
  return core.monitor && core.monitor->sessions.front().load.has_value();
}

void wait_until(const std::function<bool()>& done) {
  for (int i = 0; i < 2000 && !done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Waits until no more than `holders` hold `clock`: a load timer holds its
// session's clock until its thread ends. False after 10 s.
bool held_by_at_most(const std::shared_ptr<testing::FakeClock>& clock, long holders) {
  wait_until([&] { return clock.use_count() <= holders; });
  return clock.use_count() <= holders;
}

// Whether the calling thread is a load timer's.
bool on_a_timer() {
  char name[16] = {};
  ::pthread_getname_np(::pthread_self(), name, sizeof name);
  return std::string_view(name) == "veltrix-load-en";
}

TEST(LoadTimer, EndsADueHoldAndFilesIt) {
  testing::TempDir store;
  Bench bench(store.path());
  (void)bench.line->monitor_start(kAura);
  const auto [started, ends] = start_load(*bench.line, 10);
  bench.line->end_load_when_due(started, ends);
  wait_until([&] { return !under_load(*bench.line); });
  EXPECT_FALSE(under_load(*bench.line));
  EXPECT_GE(bench.clock->unix_ms(), ends);
  const auto poll = bench.line->monitor_poll();
  ASSERT_TRUE(poll.ended_load);  // handed out once
  EXPECT_FALSE(bench.line->monitor_poll().ended_load);
  EXPECT_FALSE(bench.line->core().hold_controller()->transport().held_dmx());
}

TEST(LoadTimer, LeavesAReplacedHoldAlone) {
  Bench bench;
  (void)bench.line->monitor_start(kAura);
  // A hold already past its end whose timer comes after it was replaced.
  const auto [first, first_ends] = start_load(*bench.line, 5);
  {
    auto& core = bench.line->core();
    std::lock_guard slot(core.monitor_lock);
    auto held = core.hold_controller();
    core.monitor->sessions.front().end_load_with(*held, std::nullopt, *core.settings->locale.get());
  }
  bench.clock->advance(std::chrono::seconds(1));
  const auto [second, second_ends] = start_load(*bench.line, 600);
  ASSERT_NE(first, second);
  const long holders = bench.clock.use_count();
  bench.line->end_load_when_due(first, first_ends);
  // The timer has slept to the first hold's end, looked and gone.
  ASSERT_TRUE(held_by_at_most(bench.clock, holders)) << "the timer still runs";
  EXPECT_GE(bench.clock->unix_ms(), first_ends);
  EXPECT_TRUE(under_load(*bench.line));
  bench.line->monitor_stop();
}

TEST(LoadTimer, WallClockMovedForwardEndsAtOnceAndBackDoesNotDelay) {
  for (const auto shift : {std::chrono::hours(1), -std::chrono::hours(1)}) {
    Bench bench;
    (void)bench.line->monitor_start(kAura);
    const auto [started, ends] = start_load(*bench.line, 120);
    const auto before = bench.clock->now();
    // The wall clock is set while the timer waits, after its first step.
    std::atomic<bool> moved{false};
    bench.clock->on_sleep([&, shift](rdm::Duration) {
      if (moved.exchange(true)) return;
      const auto wall = static_cast<std::int64_t>(bench.clock->unix_ms()) +
                        std::chrono::duration_cast<std::chrono::milliseconds>(shift).count();
      bench.clock->set_unix_ms(static_cast<std::uint64_t>(wall));
    });
    bench.line->end_load_when_due(started, ends);
    wait_until([&] { return !under_load(*bench.line); });
    EXPECT_FALSE(under_load(*bench.line));
    const auto waited = bench.clock->now() - before;
    if (shift > std::chrono::hours(0)) {
      EXPECT_LE(waited, std::chrono::milliseconds(500));
    } else {
      EXPECT_GE(waited, std::chrono::seconds(119));
      EXPECT_LE(waited, std::chrono::seconds(121));
    }
    bench.clock->on_sleep(nullptr);
  }
}

TEST(LoadTimer, EndsQuietlyWhenTheSessionGoes) {
  Bench bench;
  (void)bench.line->monitor_start(kAura);
  const auto [started, ends] = start_load(*bench.line, 600);
  // The timer's first step lasts until the session has gone.
  std::atomic<int> steps{0};
  std::promise<void> stepping;
  std::promise<void> gone;
  std::shared_future<void> session_gone = gone.get_future().share();
  bench.clock->on_sleep([&, session_gone](rdm::Duration) {
    if (!on_a_timer()) return;
    if (steps++ == 0) {
      stepping.set_value();
      session_gone.wait();
    }
  });
  bench.line->end_load_when_due(started, ends);
  stepping.get_future().wait();
  bench.line->release_line();
  bench.line.reset();
  gone.set_value();
  // Nothing but the bench holds the clock: the timer and the session have ended.
  ASSERT_TRUE(held_by_at_most(bench.clock, 1)) << "the timer still runs";
  EXPECT_EQ(steps.load(), 1);  // it ended on waking from the sleep under way
  EXPECT_LT(bench.clock->unix_ms(), ends);
  bench.clock->on_sleep(nullptr);
}

TEST(LoadRequestReader, DefaultsArraysAndRefusals) {
  const auto empty = json::load_request("{}");
  EXPECT_FALSE(empty.uid);
  EXPECT_EQ(empty.level, 255);
  EXPECT_TRUE(empty.slots.empty());
  EXPECT_EQ(empty.seconds, 120u);
  EXPECT_EQ(empty.interval_ms, 1000u);
  EXPECT_FALSE(empty.full_frame);
  EXPECT_EQ(json::load_request(R"({"uid":null})"), empty);
  const auto array = json::load_request(R"(["7FF1:00000042", 10, [[1, 2]]])");
  EXPECT_EQ(array.uid, kDimmer);
  EXPECT_EQ(array.level, 10);
  ASSERT_EQ(array.slots.size(), 1u);
  EXPECT_EQ(array.seconds, 120u);

  struct Case {
    const char* text;
    const char* says;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"({"uid":"7FF1:00000042","uid":null})", "duplicate field `uid`"},
           {R"({"slots":[[1]]})", ""},
           {R"({"uid":"7FF1"})", ""},
           {R"({"level":256})", ""},
           {R"({} x)", ""},
       }) {
    const std::string said = failure([&] { (void)json::load_request(c.text); });
    EXPECT_NE(said, "(no failure)") << c.text;
    EXPECT_NE(said.find(c.says), std::string::npos) << c.text << ": " << said;
  }
}

}  // namespace monitor_test
}  // namespace veltrix::session
