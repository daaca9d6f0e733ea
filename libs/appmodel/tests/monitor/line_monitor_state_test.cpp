// The line monitor record: its units from the engine's start, and what the
// views derive per unit (name, answering and silence, worst severity, event
// count, worst sensor).

#include "veltrix/appmodel/states/line_monitor_state.hpp"

#include <gtest/gtest.h>

#include "monitor_records.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace line_monitor_state_test {

using namespace monitor_test;
using namespace std::chrono_literals;
using findings::assess::Severity;
using namespace tasks::monitor;
using namespace tasks::poll;

// Builds LineMonitorState records from invented baselines, feeds them samples and events through
// TestAccess, and checks what the record derives for each unit. Data goes in two ways: the set_
// calls replace a whole list, while the add_ calls append and trim to the kept limits. The tests
// rely on that difference, since tallies outlive trimmed entries but not a replaced list. No
// engine or event loop takes part, so each expectation follows directly from the data put in.
constexpr const char* kA = "7FF0:0000000A";
constexpr const char* kB = "7FF0:0000000B";
constexpr const char* kC = "7FF0:0000000C";

rdm::pid::text::Text text(const std::string& shown) {
  rdm::pid::text::Text t;
  t.shown = shown;
  return t;
}

// Baselines keep the order given here, which becomes the order of the record's uids. With sensors
// false the record stands for a line whose sensors are not watched, and worst_sensor then gives
// nothing.
LineMonitorState line(std::vector<findings::snapshot::DiagnosticSnapshot> baselines,
                      bool sensors = true) {
  session::LineStart start;
  start.baseline = std::move(baselines);
  return LineMonitorState(start, 2s, sensors, std::chrono::system_clock::time_point{});
}

TEST(LineMonitorStateTest, TheStartGivesTheUnitsInOrderKeepingARepeatedUidsPlace) {
  auto a = snapshot(kA), b = snapshot(kB), again = snapshot(kA, 5);
  auto state = line({b, a, again});
  // The repeated uid stays in the list but shares one baseline: three uids, two baselines. The two
  // containers must therefore be matched by uid and not by position.
  EXPECT_EQ(state.uids, (std::vector<std::string>{kB, kA, kA}));
  EXPECT_EQ(state.baselines.size(), 2u);
  EXPECT_EQ(state.baselines.at(kA)->taken_at_unix_ms, a.taken_at_unix_ms);  // the first kept
}

TEST(LineMonitorStateTest, AUnitIsNamedByLabelThenModelDescriptionThenUid) {
  struct Case {
    const char* what;
    std::optional<std::string> label;
    std::optional<std::string> model;
    std::string name;
  };
  // An empty label is passed over, but an empty model description is taken as it is, so that
  // unit's name is empty and does not fall back to the uid.
  const std::vector<Case> cases = {
      {"a label", "Stage left", "Spot 700", "Stage left"},
      {"an empty label", "", "Spot 700", "Spot 700"},
      {"an empty model description", std::nullopt, "", ""},
      {"neither", std::nullopt, std::nullopt, kA},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = snapshot(kA);
    // An absent value leaves the field unset, which is a different case from an empty text.
    if (c.label) s.identity.device_label = text(*c.label);
    if (c.model) s.identity.model_description = text(*c.model);
    EXPECT_EQ(line({s}).name(kA), c.name);
  }
  // Asking for an unknown uid gives the uid back, so a caller need not check first that the unit
  // is on the line.
  EXPECT_EQ(line({snapshot(kA)}).name(kC), kC);  // not on the line
}

TEST(LineMonitorStateTest, SilenceAndWorstSeverityFollowTheLatestSamplesAndEvents) {
  auto a = snapshot(kA), b = snapshot(kB), c = snapshot(kC);
  // B's only event is a return, which counts as ok, so the Warning expected for B can come only
  // from this rollup.
  b.rollup = Severity::Warning;
  auto state = line({a, b, c});
  // C is left out on purpose: a unit without a sample counts as answering, not as silent.
  TestAccess::set_latest(state, {{kA, sample(1'002'000, false)}, {kB, sample(1'002'000, true)}});
  SensorSeverityChanged hot;
  hot.to = Severity::Warning;
  // C is raised to Warning first and then gets two harmless events. The worst severity is a
  // maximum over the events, so the later ones do not lower it.
  TestAccess::set_events(state, {line_event(kB, DeviceBack{}), line_event(kC, hot),
                                 line_event(kC, DeviceBack{}), line_event(kC, StatusCleared{})});

  struct Case {
    std::string uid;
    bool answering;
    Severity worst;
    int events;
  };
  const std::vector<Case> cases = {
      {kA, false, Severity::Error, 0},    // silent now, with no event at all
      {kB, true, Severity::Warning, 1},   // its baseline's rollup; back is ok
      {kC, true, Severity::Warning, 3},   // never sampled: answers; raised by an event
      {"7FF0:000000FF", true, Severity::Ok, 0},  // not on the line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uid);
    EXPECT_EQ(state.answering(c.uid), c.answering);
    EXPECT_EQ(state.worst(c.uid), c.worst);
    EXPECT_EQ(state.events_of(c.uid), c.events);
  }
  EXPECT_EQ(state.silent_now(), std::vector<std::string>{kA});
  // This replaces C's three earlier events. C still has no sample, so the silent event alone lifts
  // it to Error.
  TestAccess::set_events(state, {line_event(kC, DeviceSilent{})});
  EXPECT_EQ(state.worst(kC), Severity::Error);
}

TEST(LineMonitorStateTest, EachUnitKeepsItsNewestSamplesAndTheLineItsNewestEvents) {
  auto state = line({snapshot(kA), snapshot(kB)});
  constexpr std::size_t kSamples = LineMonitorState::kKeptSamples;
  constexpr std::size_t kEvents = LineMonitorState::kKeptEvents;
  // The unit A answers every poll, B every other one.
  const std::size_t polls = 2 * kSamples + 3;
  for (std::size_t poll = 0; poll < polls; ++poll) {
    std::vector<std::pair<std::string, LineMonitorState::Sample>> fresh{{kA, sample(poll)}};
    if (poll % 2 == 0) fresh.emplace_back(kB, sample(poll));
    TestAccess::add_samples(state, fresh);
  }
  struct Kept {
    std::string uid;
    std::uint64_t oldest;
    std::size_t size;
  };
  // B loses its samples of polls 0 and 2, so its oldest kept one is poll 4, which is what polls -
  // 2 * kSamples + 1 comes to. The limit holds per unit: A's faster samples push out none of B's.
  for (const Kept& c : {Kept{kA, polls - kSamples, kSamples}, Kept{kB, polls - 2 * kSamples + 1, kSamples}}) {
    SCOPED_TRACE(c.uid);
    const auto& kept = state.history().at(c.uid);
    ASSERT_EQ(kept.size(), c.size);
    EXPECT_EQ(kept.front().at_ms, c.oldest);
    // The last poll is number 2 * kSamples + 2, an even one, so both units end on the same sample.
    EXPECT_EQ(kept.back().at_ms, polls - 1);
  }
  // The total over the line is the sum of the units' own drops, here kSamples + 3 plus 2.
  EXPECT_EQ(state.samples_dropped(), (polls - kSamples) + ((polls + 1) / 2 - kSamples));
  EXPECT_EQ(state.samples_dropped(kA), polls - kSamples);
  EXPECT_EQ(state.samples_dropped(kB), (polls + 1) / 2 - kSamples);
  EXPECT_EQ(state.samples_dropped(kC), 0u);

  // An error of C early on, then many changes of A: the error falls off the
  // kept events, while C's count and worst severity still hold it.
  TestAccess::add_events(state, std::vector<LineEvent>{line_event(kC, DeviceSilent{}, 0),
                                                       line_event(kC, DeviceBack{}, 1)});
  std::vector<LineEvent> changes;
  // These are kEvents + 8 events, which with C's two make kEvents + 10. The ten oldest, at 0 to 9,
  // fall off, and the list then starts at 10.
  for (std::uint64_t at = 2; at < kEvents + 10; ++at) changes.push_back(line_event(kA, DeviceBack{}, at));
  TestAccess::add_events(state, changes);
  ASSERT_EQ(state.events().size(), kEvents);
  EXPECT_EQ(state.events().front().event.at_ms, 10u);
  EXPECT_EQ(state.events().back().event.at_ms, kEvents + 9);
  EXPECT_EQ(state.events_dropped(), 10u);
  EXPECT_EQ(state.event_count(), kEvents + 10);
  // Neither of C's events is in the kept list any more, so count and severity have to be tallied
  // as events arrive; recomputing them from the list would give 0 and Ok.
  EXPECT_EQ(state.events_of(kC), 2);
  EXPECT_EQ(state.worst(kC), Severity::Error);
  EXPECT_EQ(state.events_of(kA), static_cast<int>(kEvents + 8));
  EXPECT_EQ(state.worst(kA), Severity::Ok);

  // A whole list given anew counts afresh.
  TestAccess::set_events(state, {line_event(kA, DeviceSilent{})});
  EXPECT_EQ(state.events_of(kC), 0);
  EXPECT_EQ(state.worst(kC), Severity::Ok);
  EXPECT_EQ(state.worst(kA), Severity::Error);
  EXPECT_EQ(state.event_count(), 1u);
}

TEST(LineMonitorStateTest, WorstSensorPicksTheHighestSeverityThenTheHighestPlaceInItsBand) {
  // Baseline sensors in monitored order: root 1 (band 0..100), root 2 (band
  // 0..10), root 3 (no band), root 4 (band 50..50: low not below high), sub 1
  // sensor 1 (band 0..100), root 5 (not in the sample).
  auto base = snapshot(kA);
  // Root 4's band has no width, so no place within it can be worked out. It has to be treated like
  // root 3, which has no band at all.
  base.sensors = {reading(1, "Lamp", 40, {0, 100}, true), reading(2, "Fan", 5, {0, 10}, true),
                  reading(3, "Volt", 1, {0, 0}, false), reading(4, "Odd", 50, {50, 50}, true),
                  reading(5, "Gone", 9, {0, 10}, true)};
  findings::snapshot::SubDeviceReport sub;
  sub.number = 1;
  sub.sensors = {reading(1, "Head", 20, {0, 100}, true)};
  base.sub_devices = {sub};

  struct Case {
    const char* what;
    std::vector<SensorSample> sampled;
    // Root sensors have their own number as id, while sensor 1 of sub-device 1 has 257, that is 1
    // * 256 + 1. The id thus tells apart two sensors that are both numbered 1. No value means that
    // no sensor is picked.
    std::optional<std::int64_t> picked;  // the sensor's id
    Severity severity = Severity::Ok;
  };
  // Places are compared relative to the band, not as raw values: 9.5 in 0..10 lies at 0.95 and
  // beats 90 in 0..100 at 0.90. Ties follow the baseline's order, not the sample's, which is why
  // the tie cases list the expected sensor second.
  const std::vector<Case> cases = {
      {"higher severity wins whatever its place",
       {sensor(0, 1, 99, Severity::Warning), sensor(0, 2, 1, Severity::Error)}, 2, Severity::Error},
      {"at equal severity the larger place wins",
       {sensor(0, 1, 90, Severity::Warning), sensor(0, 2, 9.5, Severity::Warning)}, 2,
       Severity::Warning},
      {"a sensor without a band loses to any banded one of equal severity",
       {sensor(0, 3, 1000, Severity::Warning), sensor(0, 1, -50, Severity::Warning)}, 1,
       Severity::Warning},
      {"a band whose low end is not below its high end counts as none",
       {sensor(0, 4, 1000, Severity::Ok), sensor(0, 1, 0, Severity::Ok)}, 1, Severity::Ok},
      {"equal severity and place: the first in monitored order",
       {sensor(1, 1, 50, Severity::Ok), sensor(0, 1, 50, Severity::Ok)}, 1, Severity::Ok},
      {"a sub-device's sensor is matched by its sub-device",
       {sensor(1, 1, 150, Severity::Ok), sensor(0, 1, 10, Severity::Ok)}, 257, Severity::Ok},
      {"only the bandless ones: the first",
       {sensor(0, 4, 1, Severity::Ok), sensor(0, 3, 2, Severity::Ok)}, 3, Severity::Ok},
      {"a sensor only in the sample is not the baseline's", {sensor(0, 9, 1, Severity::Error)},
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto state = line({base});
    TestAccess::set_latest(state, {{kA, sample(1'002'000, true, c.sampled)}});
    auto worst = state.worst_sensor(kA);
    ASSERT_EQ(worst.has_value(), c.picked.has_value());
    // With nothing picked there is no sensor to read, and the case ends here.
    if (!worst) continue;
    EXPECT_EQ(worst->sensor.id(), *c.picked);
    EXPECT_EQ(worst->severity, c.severity);
  }
}

TEST(LineMonitorStateTest, WorstSensorNeedsSensorsWatchedABaselineAndASample) {
  auto base = snapshot(kA);
  base.sensors = {reading(1, "Lamp", 40, {0, 100}, true)};
  auto latest = LineMonitorState::SamplesByUid{
      {kA, sample(1'002'000, true, {sensor(0, 1, 60, Severity::Ok)})}};

  // The same baseline and sample give a result further down, so the sensors flag alone makes the
  // difference here.
  auto without = line({base}, /*sensors=*/false);
  TestAccess::set_latest(without, latest);
  EXPECT_FALSE(without.worst_sensor(kA));
  auto unsampled = line({base});
  EXPECT_FALSE(unsampled.worst_sensor(kA));
  // The sample of A is present, but the only baseline is B's, so A's reading has no sensor to be
  // matched with.
  auto other = line({snapshot(kB)});
  TestAccess::set_latest(other, latest);
  EXPECT_FALSE(other.worst_sensor(kA));

  // The trend starts from the baseline's value at 0 s, then the unit's history.
  auto state = line({base});
  TestAccess::set_latest(state, latest);
  // The latest samples decide which sensor is worst, while the history supplies its trend, so both
  // are set.
  TestAccess::set_history(state, {{kA,
                                   {sample(1'001'000, true, {sensor(0, 1, 50, Severity::Ok)}),
                                    sample(1'002'000, true, {sensor(0, 1, 60, Severity::Ok)})}}});
  auto worst = state.worst_sensor(kA);
  ASSERT_TRUE(worst);
  std::vector<std::pair<double, double>> points;
  for (const auto& p : worst->trend.points()) points.emplace_back(p.seconds, p.value);
  // Seconds count from the baseline, so the samples at 1'001'000 and 1'002'000 ms land at 1 and 2,
  // after the baseline's own value of 40 at 0.
  EXPECT_EQ(points, (std::vector<std::pair<double, double>>{{0, 40}, {1, 50}, {2, 60}}));

  // Once the unit's oldest samples are dropped the trend starts at the
  // oldest kept one.
  for (std::uint64_t poll = 3; poll <= LineMonitorState::kKeptSamples + 2; ++poll) {
    std::vector<std::pair<std::string, LineMonitorState::Sample>> fresh{
        {kA, sample(1'000'000 + poll * 1'000, true, {sensor(0, 1, 70, Severity::Ok)})}};
    TestAccess::add_samples(state, fresh);
  }
  worst = state.worst_sensor(kA);
  ASSERT_TRUE(worst);
  // The count is kKeptSamples and not one more: the baseline's point goes too, since keeping it
  // would join 0 s to 3 s across samples that are no longer there.
  ASSERT_EQ(worst->trend.points().size(), LineMonitorState::kKeptSamples);
  EXPECT_EQ(worst->trend.points().front().seconds, 3.0);
}

}  // namespace line_monitor_state_test
}  // namespace veltrix::appmodel
