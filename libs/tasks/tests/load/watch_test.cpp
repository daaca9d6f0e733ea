// What a load test watches: the sensors of the baseline brought up to the
// latest poll, each sensor's movement under load, the verdict and its
// sentence, and how a running hold bounds the session's polls.

#include "veltrix/tasks/load/watch.hpp"
#include "veltrix/tasks/monitor/monitor_session.hpp"
#include "veltrix/tasks/monitor/load_sensors.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "veltrix/testing/fake_clock.hpp"

namespace veltrix::tasks::load {

using tasks::monitor::baseline_sensors;
using tasks::monitor::before_sensors;

namespace watch_test {

using findings::assess::Severity;
using poll::LeanSample;
using poll::SensorSample;
using namespace std::chrono_literals;

// Builds sensor readings and polls by hand and checks what the load watch makes of them, with no
// device or transport involved. Readings from before the load and the polls taken under it go into
// movements(), whose result feeds the verdict and then the summary sentence. The last test uses a
// fake clock to check when a hold is due and how long one poll may run. Sensors are told apart by
// sub-device and number together, so the helpers reuse number 1 on the root and on a module.
findings::snapshot::SensorReading reading(std::uint8_t number, double value, Severity severity = Severity::Ok) {
  findings::snapshot::SensorReading r;
  r.number = number;
  r.name = "Temp " + std::to_string(number);
  r.unit = "°C";
  r.value = value;
  // Raw is the value in tenths, as in at() below: 32 becomes 320.
  r.raw = static_cast<std::int16_t>(value * 10);
  r.severity = severity;
  return r;
}

// An unanswered poll can still be given sensors here, which lets tests prove that they are
// ignored.
LeanSample poll(std::vector<SensorSample> sensors, bool responded = true) {
  LeanSample s;
  s.responded = responded;
  s.sensors = std::move(sensors);
  return s;
}

SensorSample at(std::uint16_t sub, std::uint8_t number, double value,
                Severity severity = Severity::Ok) {
  return {sub, number, value, static_cast<std::int16_t>(value * 10), severity};
}

// A root sensor 1 and module 2's sensor 1.
monitor::MonitorSession session() {
  monitor::MonitorSession s;
  s.baseline.sensors = {reading(1, 30)};
  findings::snapshot::SubDeviceReport module;
  module.number = 2;
  module.sensors = {reading(1, 20)};
  s.baseline.sub_devices = {module};
  return s;
}

TEST(LoadWatch, BeforeSensorsTakeTheNewestAnsweredPollThatReadEach) {
  auto s = session();
  // The newest poll did not answer, so its 99s must not be used. The root's sensor then comes from
  // the second poll, at 32, and the module's from the first, at 21.
  s.samples = {poll({at(0, 1, 31), at(2, 1, 21)}), poll({at(0, 1, 32, Severity::Warning)}),
               poll({at(0, 1, 99), at(2, 1, 99)}, false)};
  const auto before = before_sensors(s);
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[0].first, (SensorKey{0, 1}));
  EXPECT_EQ(before[0].second.value, 32);
  EXPECT_EQ(before[0].second.raw, 320);
  EXPECT_EQ(before[0].second.severity, Severity::Warning);
  // Samples carry no name, so it is kept from the baseline reading while value, raw and severity
  // are replaced.
  EXPECT_EQ(before[0].second.name, "Temp 1");
  EXPECT_EQ(before[1].first, (SensorKey{2, 1}));  // an older poll read the module
  EXPECT_EQ(before[1].second.value, 21);
  // Bringing the readings up to date leaves the baseline as it was, still at 20.
  EXPECT_EQ(baseline_sensors(s)[1].second.value, 20);
}

TEST(LoadWatch, Movements) {
  struct Case {
    const char* name;
    std::vector<double> under_load;  // module 2's sensor 1, before 40
    // After is the last value read, peak the value farthest from before, and change is after minus
    // before. For the sag row: 37.5 lies 2.5 away and is the peak, while 38 gives a change of -2.
    double after, peak, change;
    bool moved;
  };
  const Case cases[] = {
      {"none read", {}, 40, 40, 0, false},
      {"spike and settle", {41.5, 40}, 40, 41.5, 0, true},
      {"equal distances: the first wins", {38, 42}, 42, 38, 2, true},
      {"sag", {39, 37.5, 38}, 38, 37.5, -2, true},
      {"steady", {40, 40}, 40, 40, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SensorReadings before = {{{2, 1}, reading(1, 40)}};
    std::vector<LeanSample> polls;
    for (double v : c.under_load) polls.push_back(poll({at(2, 1, v, Severity::Warning)}));
    // If either of these two polls were counted, 99 or 77 would become the peak in every row.
    polls.push_back(poll({at(2, 1, 99)}, false));  // unanswered: reads nothing
    polls.push_back(poll({at(0, 1, 77)}));          // the root's sensor 1 is another sensor
    const auto m = movements(before, polls);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].before, 40);
    EXPECT_EQ(m[0].after, c.after);
    EXPECT_EQ(m[0].peak, c.peak);
    EXPECT_EQ(m[0].change, c.change);
    EXPECT_EQ(m[0].moved, c.moved);
    // With nothing read under load, the severity from before is kept.
    EXPECT_EQ(m[0].severity_after, c.under_load.empty() ? Severity::Ok : Severity::Warning);
    EXPECT_EQ(m[0].name, "Temp 1");
    EXPECT_EQ(m[0].unit, "°C");
  }
}

TEST(LoadWatch, MovedSensorsComeFirstInTheirOrder) {
  const SensorReadings before = {
      {{0, 1}, reading(1, 10)}, {{0, 2}, reading(2, 20)}, {{0, 3}, reading(3, 30)}};
  // Sensor 3 goes from 30 to 31, sensor 1 is read unchanged and sensor 2 is not read. The one that
  // moved goes first, and the other two keep their order.
  const auto m = movements(before, std::vector<LeanSample>{poll({at(0, 3, 31), at(0, 1, 10)})});
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].number, 3);
  EXPECT_EQ(m[1].number, 1);
  EXPECT_EQ(m[2].number, 2);
  EXPECT_EQ(verdict(m, 0), LoadOutcome::Moved);
  const auto still = movements(before, {});
  EXPECT_EQ(verdict(still, 0), LoadOutcome::NothingMoved);
  // No sensor moved, but one new condition is enough for Moved.
  EXPECT_EQ(verdict(still, 1), LoadOutcome::Moved);
}

TEST(LoadWatch, Summaries) {
  const rdm::Uid uid{0x7FF1, 0x42};
  const text::Locale en;
  std::vector<SensorMovement> five(5);
  five[0].moved = five[1].moved = true;
  const auto two = summarise(uid, five, 0, LoadOutcome::Moved, en);
  EXPECT_EQ(two.id(), "load-moved");
  EXPECT_EQ(two.text(), "7FF1:00000042: 2 of 5 sensors moved under output.");
  // The third argument counts new conditions: 0 adds nothing, 1 is told in the singular and 3 in
  // the plural.
  EXPECT_EQ(summarise(uid, five, 1, LoadOutcome::Moved, en).text(),
            "7FF1:00000042: 2 of 5 sensors moved under output, and a condition appeared that "
            "was not there at idle.");
  EXPECT_EQ(summarise(uid, five, 3, LoadOutcome::Moved, en).text(),
            "7FF1:00000042: 2 of 5 sensors moved under output, and 3 conditions appeared that "
            "were not there at idle.");
  const auto none = summarise(uid, std::vector<SensorMovement>(1), 0, LoadOutcome::NothingMoved, en);
  EXPECT_EQ(none.id(), "load-nothing-moved");
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the text.
  EXPECT_EQ(none.text().rfind("7FF1:00000042: none of its 1 sensor moved and nothing new", 0), 0u)
      << none.text();
}

TEST(LoadWatch, AHoldBoundsThePollsOfItsSession) {
  testing::FakeClock clock;
  monitor::MonitorSession s;
  // Without a load the session is neither due nor given a deadline.
  EXPECT_FALSE(s.load_due(clock));
  EXPECT_FALSE(s.load_poll_deadline(clock));

  LoadHold hold;
  hold.ends_ms = clock.unix_ms() + 10'000;
  hold.due = clock.now() + 10s;
  s.load = hold;
  EXPECT_FALSE(s.load_due(clock));
  // One poll gets at most 3 seconds, even with 10 left on the hold.
  EXPECT_EQ(s.load_poll_deadline(clock), clock.now() + 3s);

  clock.advance(8800ms);  // 1.2 s left
  // Less than 3 seconds remain, so the end of the hold becomes the limit: 10 s less 8.8 s is 1.2
  // s.
  EXPECT_EQ(s.load_poll_deadline(clock), clock.now() + 1200ms);

  // The wall time set back: the planned end on the monotonic clock still holds.
  clock.set_unix_ms(0);
  EXPECT_EQ(s.load_poll_deadline(clock), clock.now() + 1200ms);
  clock.advance(2s);
  EXPECT_TRUE(s.load_due(clock));
  // The hold ended 0.8 s ago, and the deadline is now rather than an instant in the past.
  EXPECT_EQ(s.load_poll_deadline(clock), clock.now());

  // Without a planned instant the wall time alone decides.
  s.load->due.reset();
  s.load->ends_ms = clock.unix_ms() + 500;
  EXPECT_FALSE(s.load_due(clock));
  EXPECT_EQ(s.load_poll_deadline(clock), clock.now() + 500ms);
}

}  // namespace watch_test
}  // namespace veltrix::tasks::load
