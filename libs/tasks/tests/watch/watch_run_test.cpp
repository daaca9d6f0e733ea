// Running watches: the schedule's timing on a fake clock, one unit watched
// from choice to summary, and a line watched in rounds (a failed baseline, a
// failed poll dropping its round, journals on disk).

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "snapshot/sim_bench.hpp"
#include "veltrix/tasks/watch/schedule.hpp"
#include "veltrix/tasks/watch/watch_line.hpp"
#include "veltrix/tasks/watch/watch_unit.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::tasks::watch {
namespace watch_run_test {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test::kAura;
using test::kDimmer;
using test::kRack;

// The simulated bench has no unit with this UID, so a watch naming it gets past the choice and
// fails when the unit is asked for its baseline.
const rdm::Uid kAbsent{0x7FF1, 0x999};

// Each poll's time since the start, in whole milliseconds.
std::vector<long> poll_times(std::uint32_t seconds, std::uint32_t interval_ms,
                             std::chrono::milliseconds poll_takes = 0ms, int cancel_after = 0) {
  // No real time passes here, so even the row lasting 600 s runs at once.
  testing::FakeClock clock;
  WatchRequest request;
  request.seconds = seconds;
  request.interval_ms = interval_ms;
  std::vector<long> times;
  run_schedule(
      clock, request.duration(), request.interval(),
      [&](double t) {
        // Times arrive in seconds as a double, and 0.101 s times 1000 may land just below 101, so
        // the value is rounded, not truncated.
        times.push_back(std::lround(t * 1000));
        // Moving the clock inside the poll makes the poll itself take time: with 250 ms, one begun
        // at 100 ms ends at 350 ms.
        clock.advance(poll_takes);
        return true;
      },
      [&] { return cancel_after > 0 && static_cast<int>(times.size()) >= cancel_after; });
  // Long waits have to be cut into naps of at most 50 ms, so a 2000 ms step takes at least 40 of
  // them.
  for (const auto& nap : clock.sleeps()) EXPECT_LE(nap, 50ms);
  return times;
}

TEST(WatchSchedule, PollsOnAnAnchoredScheduleUntilTheDurationHasPassed) {
  struct Case {
    std::uint32_t seconds, interval_ms;
    std::chrono::milliseconds poll_takes;
    // Zero means never cancelled; otherwise the cancel callback turns true once this many polls
    // have been made.
    int cancel_after;
    std::vector<long> times;
  };
  // The condition looks at the previous step, so the first time at or past the end is still
  // included. For every(101, 1000), 1010 is kept because 909 < 1000, and 1111 is dropped because
  // 1010 is not.
  auto every = [](long step, long until) {
    std::vector<long> out;
    for (long t = step; t - step < until; t += step) out.push_back(t);
    return out;
  };
  // In the row with slow polls, the one at 100 ms ends at 350, when those due at 200 and 300 are
  // already late, so the next starts at 350 without a wait. The same gives 600 and 850; that last
  // poll ends at 1100, past the 1 s duration, and the watch is over.
  const std::vector<Case> cases = {
      {5, 2000, 0ms, 0, {2000, 4000, 6000}},   // the last poll up to one step late
      {2, 5000, 0ms, 0, {2000}},               // a step longer than the watch
      {0, 0, 0ms, 0, every(100, 1000)},        // 1 s, every 100 ms
      {1, 50, 0ms, 0, every(100, 1000)},
      {1, 100, 0ms, 0, every(100, 1000)},
      {1, 101, 0ms, 0, every(101, 1000)},      // 101 .. 1010
      {1, 100, 250ms, 0, {100, 350, 600, 850}},  // slow polls: no waits until caught up
      {600, 1000, 0ms, 1, {1000}},             // cancelled at once: still one poll
      {10, 1000, 0ms, 3, {1000, 2000, 3000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s every " + std::to_string(c.interval_ms) + " ms");
    EXPECT_EQ(poll_times(c.seconds, c.interval_ms, c.poll_takes, c.cancel_after), c.times);
  }
  // Steps of 60 s fit ten times into the clamped 600 s. Without the clamp, 600 < 601 would allow
  // an eleventh poll at 660 s.
  EXPECT_EQ(poll_times(601, 60'000).size(), 10u);  // 600 s at most
}

// Setting a unit to false leaves it alone; units not listed here stay chosen.
chosen::Chosen leaving(std::vector<rdm::Uid> uids) {
  chosen::Chosen out;
  for (const auto& u : uids) out.set(u, false);
  return out;
}

std::vector<std::string> texts(const std::vector<text::Sentence>& sentences) {
  std::vector<std::string> out;
  for (const auto& s : sentences) out.push_back(s.text());
  return out;
}

// A last line without a newline counts too, and a file that cannot be opened gives 0, so a journal
// that was never written fails the comparison.
std::size_t lines_of(const fs::path& path) {
  std::ifstream in(path);
  std::size_t n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

TEST(WatchUnit, WatchesTheUnitToItsSummaryWithAJournalOrWithout) {
  testing::TempDir dir;
  const std::optional<stores::captures::Captures> store{stores::captures::Captures(dir.path())};
  // Both passes expect the aura to be new: without a store there is no earlier capture to find,
  // and with one its folder is still empty.
  for (const bool with_store : {false, true}) {
    SCOPED_TRACE(with_store ? "with a store" : "without a store");
    test::Bench bench;
    WatchRequest request;
    request.uid = kAura;
    request.seconds = 5;
    request.interval_ms = 2000;
    auto report = watch_unit(bench.controller, with_store ? store : std::nullopt, {}, {},
                             text::Locale(), request, nullptr, {});
    ASSERT_TRUE(report) << watch_error_text(report.error());
    EXPECT_EQ(report->uid, kAura);
    EXPECT_TRUE(report->model.has_value());
    // A 5 s watch every 2000 ms polls at 2, 4 and 6 s, the last one falling after the nominal end.
    EXPECT_EQ(report->summary.polls, 3u);
    // GoogleTest evaluates the streamed message only on failure, so front() is not reached when
    // the list is empty.
    EXPECT_TRUE(report->problems.empty()) << texts(report->problems).front();
    EXPECT_TRUE(report->new_to_bench);  // the first watch: nothing of it was stored before
    ASSERT_EQ(report->saved.has_value(), with_store);
    if (with_store) {
      EXPECT_EQ(lines_of(*report->saved), 5u);  // baseline, 3 polls, summary
    }
  }
  // With the aura and the rack stored, a watch naming no unit takes the one
  // unit new to the bench.
  test::Bench bench;
  WatchRequest rack;
  rack.uid = kRack;
  rack.seconds = 1;
  // The loop's second pass left the aura in this store and this watch adds the rack, which leaves
  // the dimmer as the one unit without a record.
  ASSERT_TRUE(watch_unit(bench.controller, store, {}, {}, text::Locale(), rack, nullptr, {}));
  WatchRequest any;
  any.seconds = 1;
  auto picked = watch_unit(bench.controller, store, {}, {}, text::Locale(), any, nullptr, {});
  ASSERT_TRUE(picked) << watch_error_text(picked.error());
  EXPECT_EQ(picked->uid, kDimmer);
  EXPECT_TRUE(picked->new_to_bench);
  // The previous watch stored the dimmer, so repeating the same request no longer has a new unit
  // to break the tie.
  auto again = watch_unit(bench.controller, store, {}, {}, text::Locale(), any, nullptr, {});
  ASSERT_FALSE(again);  // now every unit is stored: which one?
  // rfind with position 0 can match only at the very start, so comparing it with 0 tests for a
  // prefix and leaves the rest of the sentence free.
  EXPECT_EQ(watch_error_text(again.error()).rfind("3 fixtures are on the line", 0), 0u)
      << watch_error_text(again.error());
}

TEST(WatchUnit, RefusalsAndRdmErrorsFailItButAFailedPollEndsItEarly) {
  test::Bench bench;
  WatchRequest left;
  left.uid = kDimmer;
  left.chosen = leaving({kDimmer});
  auto refused = watch_unit(bench.controller, std::nullopt, {}, {}, text::Locale(), left, nullptr, {});
  ASSERT_FALSE(refused);
  ASSERT_NE(refused.error().refusal(), nullptr);
  // A refusal's sentence is passed on as it stands, whereas the RDM error below gets a prefix
  // saying what was being done.
  EXPECT_EQ(watch_error_text(refused.error()), refused.error().refusal()->text());

  WatchRequest absent;
  absent.uid = kAbsent;
  auto silent = watch_unit(bench.controller, std::nullopt, {}, {}, text::Locale(), absent, nullptr, {});
  ASSERT_FALSE(silent);
  EXPECT_EQ(watch_error_text(silent.error()).rfind("watching the line: ", 0), 0u);

  // The cancellation raised on the controller after the second poll makes the
  // third poll fail: the watch ends with what it had.
  auto flag = std::make_shared<std::atomic<bool>>(false);
  // This flag belongs to the controller and makes its requests fail; it is separate from the
  // cancel callback given to the watch, which would end it without a problem.
  bench.controller.cancel_flags().push_back(flag);
  WatchRequest request;
  request.uid = kRack;
  request.seconds = 10;
  // Counts how often the callback is asked. The test relies on one question per poll: if the
  // callback were also asked during waits, the count would reach two before the second poll.
  // Returning false throughout ensures that the failing request, not the callback, ends the watch.
  int asked = 0;
  auto report = watch_unit(bench.controller, std::nullopt, {}, {}, text::Locale(), request, nullptr,
                           [&] {
                             if (++asked == 2) flag->store(true);
                             return false;
                           });
  // A failed poll does not turn the result into an error: the two good polls are still reported,
  // with the failure as a problem beside them.
  ASSERT_TRUE(report);
  EXPECT_EQ(report->summary.polls, 2u);
  ASSERT_EQ(report->problems.size(), 1u);
  EXPECT_EQ(report->problems[0].id(), "watch-poll-failed");
  EXPECT_EQ(report->problems[0].text().rfind("7FF1:00000100: the watch stopped early — ", 0), 0u)
      << report->problems[0].text();
}

// The simulated line, where requests to one unit fail in the transport once armed.
struct FailingFor final : rdm::RdmTransport {
  explicit FailingFor(rdm::Uid uid) : target(uid) {}
  // Reads the destination UID from an RDM request, where it takes bytes 3 to 8, high byte first;
  // the size check keeps byte 8 in range. Bytes 7F F1 00 00 01 00 give 7FF1:00000100, the rack.
  // The cast before the shift by 24 matters because a byte promotes to int, and a value of 0x80 or
  // more would reach the sign bit. A broadcast address does not equal the target, so it passes.
  bool fails(rdm::ByteView request) const {
    if (!armed || request.size() < 9) return false;
    const rdm::Uid to{static_cast<std::uint16_t>(request[3] << 8 | request[4]),
                      static_cast<std::uint32_t>(request[5]) << 24 | request[6] << 16 |
                          request[7] << 8 | request[8]};
    return to == target;
  }
  // The failure is decided before forwarding, so the simulated unit never sees a request that
  // fails here.
  Result<rdm::MaybeReply, rdm::TransportError> send_request(rdm::ByteView r) override {
    if (fails(r)) return rdm::TransportError("the lead was pulled");
    return sim.send_request(r);
  }
  Result<rdm::PatientReply, rdm::TransportError> send_request_patiently(rdm::ByteView r,
                                                                        rdm::Duration d) override {
    if (fails(r)) return rdm::TransportError("the lead was pulled");
    return sim.send_request_patiently(r, d);
  }
  // Discovery is passed through even when armed, so the target fails only when it is addressed
  // itself.
  Result<rdm::MaybeReply, rdm::TransportError> send_discovery(rdm::ByteView r) override {
    return sim.send_discovery(r);
  }
  bool can_send_dmx() override { return true; }
  Status<rdm::TransportError> send_dmx(const rdm::DmxFrame& f) override { return sim.send_dmx(f); }
  void stop_dmx() override { sim.stop_dmx(); }
  bool stop_ends_output() override { return false; }
  std::optional<rdm::DmxFrame> held_dmx() override { return sim.held_dmx(); }

  rdm::sim::SimResponder sim = rdm::sim::bench();
  rdm::Uid target;
  // Starts off so that the baselines succeed; the test switches it on between rounds.
  bool armed = false;
};

TEST(WatchLine, RoundsOverTheUnitsWithAFailedBaselineLeftOut) {
  testing::TempDir dir;
  const std::optional<stores::captures::Captures> store{stores::captures::Captures(dir.path())};
  test::Bench bench;
  LineWatchRequest request;
  // The absent unit stands in the middle to show that its failed baseline neither stops the rack
  // after it nor leaves a gap in the fixtures.
  request.uids = {kAura, kAbsent, kRack};
  request.seconds = 3;
  request.interval_ms = 1000;
  auto report = watch_line(bench.controller, store, {}, {}, text::Locale(), request, nullptr, {});
  ASSERT_TRUE(report) << watch_error_text(report.error());
  ASSERT_EQ(report->fixtures.size(), 2u);
  EXPECT_EQ(report->fixtures[0].uid, kAura);
  EXPECT_EQ(report->fixtures[1].uid, kRack);
  ASSERT_EQ(report->failed.size(), 1u);
  EXPECT_EQ(report->failed[0].text().rfind("7FF1:00000999: answered discovery but not its report", 0), 0u)
      << report->failed[0].text();
  // The summary counts rounds, not requests: two units polled at 1, 2 and 3 s give 3, not 6.
  EXPECT_EQ(report->summary.polls, 3u);
  EXPECT_TRUE(report->problems.empty());
  for (const auto& unit : report->fixtures) {
    EXPECT_TRUE(unit.new_to_bench);
    ASSERT_TRUE(unit.saved);
    EXPECT_EQ(lines_of(*unit.saved), 5u);  // baseline, three rounds, summary
  }

  // Every baseline failing fails the watch with the first one's sentence; a
  // unit left alone is refused before anything is sent.
  request.uids = {kAbsent, rdm::Uid{0x7FF1, 0x998}};
  auto none = watch_line(bench.controller, std::nullopt, {}, {}, text::Locale(), request, nullptr, {});
  ASSERT_FALSE(none);
  EXPECT_EQ(watch_error_text(none.error()).rfind("7FF1:00000999: answered discovery", 0), 0u);
  request.uids = {kAura, kDimmer, kRack};
  // One unit left alone refuses the whole line although the other two could be watched, unlike a
  // failed baseline, which only drops its own unit.
  request.chosen = leaving({kDimmer});
  auto left = watch_line(bench.controller, std::nullopt, {}, {}, text::Locale(), request, nullptr, {});
  ASSERT_FALSE(left);
  EXPECT_NE(watch_error_text(left.error()).find("7FF1:00000042"), std::string::npos);
}

TEST(WatchLine, APollFailingDropsItsRoundWholeAndEndsTheWatch) {
  testing::TempDir dir;
  const std::optional<stores::captures::Captures> store{stores::captures::Captures(dir.path())};
  auto transport = std::make_unique<FailingFor>(kRack);
  // Taken before the pointer is moved. The move hands over ownership but leaves the object where
  // it is, so the reference holds as long as the controller lives.
  FailingFor& line = *transport;
  rdm::Controller controller(std::move(transport), test::kMe, std::make_unique<testing::FakeClock>());
  LineWatchRequest request;
  request.uids = {kAura, kRack};
  request.seconds = 10;
  int rounds = 0;
  auto report = watch_line(controller, store, {}, {}, text::Locale(), request, nullptr, [&] {
    if (++rounds == 1) line.armed = true;  // the rack's poll of round 2 fails
    return false;
  });
  ASSERT_TRUE(report) << watch_error_text(report.error());
  EXPECT_EQ(report->summary.polls, 1u);
  ASSERT_EQ(report->problems.size(), 1u);
  EXPECT_EQ(report->problems[0].text(),
            "7FF1:00000100: the watch stopped early — " +
                rdm::RdmError::transport(rdm::TransportError("the lead was pulled")).message());
  // The aura's poll of round 2 went through but was not written: one poll line each.
  for (const auto& unit : report->fixtures) {
    ASSERT_TRUE(unit.saved);
    // Baseline, one poll and the summary make 3; a written poll from the dropped round would make
    // the aura's journal 4 lines long.
    EXPECT_EQ(lines_of(*unit.saved), 3u) << *unit.saved;
  }
}

}  // namespace watch_run_test
}  // namespace veltrix::tasks::watch
