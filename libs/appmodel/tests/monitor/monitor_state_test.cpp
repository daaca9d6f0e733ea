// The one-unit monitor record: its sensors, its load bands and the sleep
// inhibitor it holds while a load is present.

#include "veltrix/appmodel/states/monitor_state.hpp"

#include <gtest/gtest.h>

#include "counting_platform.hpp"
#include "monitor_records.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace monitor_state_test {

using namespace monitor_test;
using namespace std::chrono_literals;
using Band = MonitorState::Band;
using tasks::poll::DeviceBack;

// Makes a record with a two-second interval on a baseline that is taken at 1'000'000 by default,
// so a time of 1'002'000 reads as second 2. Tests that do not look at the inhibitor leave the
// platform null.
std::shared_ptr<MonitorState> state(std::shared_ptr<PlatformServices> platform = nullptr,
                                    std::uint64_t taken_ms = 1'000'000) {
  auto baseline = std::make_shared<const findings::snapshot::DiagnosticSnapshot>(
      snapshot("7FF0:00000002", taken_ms));
  return std::make_shared<MonitorState>("7FF0:00000002", baseline, 2s, std::move(platform));
}

TEST(MonitorStateTest, SensorsListRootThenSubDevicesWithTheirIdsAndNames) {
  auto s = snapshot("7FF0:00000002");
  s.sensors = {reading(3, "Lamp")};
  findings::snapshot::SubDeviceReport first, second;
  first.number = 2;
  // Number 3 occurs on the root as well, and 3 stands before 0: the ids must keep the two Lamps
  // apart, and the list must keep the snapshot's order instead of sorting by number.
  first.sensors = {reading(3, "Lamp"), reading(0, "Fan")};
  second.number = 5;
  second.sensors = {reading(1, "Head")};
  s.sub_devices = {first, second};

  auto sensors = MonitorState::sensors(s);
  ASSERT_EQ(sensors.size(), 4u);
  std::vector<std::pair<std::int64_t, std::string>> seen;
  // The id puts the sub-device above the low eight bits: sensor 3 of sub-device 2 is 2 * 256 + 3 =
  // 515, and sensor 1 of sub-device 5 is 5 * 256 + 1 = 1281. Root sensors keep their bare number
  // and get no # prefix in their name.
  for (const auto& sensor : sensors) seen.emplace_back(sensor.id(), sensor.display_name());
  EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, std::string>>{
                      {3, "Lamp"}, {515, "#2 Lamp"}, {512, "#2 Fan"}, {1281, "#5 Head"}}));

  s.sensors.clear();  // only the sub-devices' remain, in their order
  sensors = MonitorState::sensors(s);
  ASSERT_EQ(sensors.size(), 3u);
  EXPECT_EQ(sensors.front().sub_device, 2);
  // A snapshot without sensors or sub-devices gives an empty list.
  EXPECT_TRUE(MonitorState::sensors(snapshot("7FF0:00000002")).empty());
}

TEST(MonitorStateTest, LoadBandsRunInSecondsSinceTheBaselineAndNeverBackwards) {
  struct Case {
    const char* what;
    std::vector<tasks::load::LoadReport> loads;
    std::optional<tasks::load::LoadHold> load;
    std::vector<std::uint64_t> history;  // sample times
    std::vector<Band> bands;
  };
  // Bands are (time - 1'000'000) / 1000, so 1'004'500 becomes 4.5. A start before the baseline is
  // raised to 0 and an end before its start is raised to the start: 1'006'000 to 1'003'000 gives
  // {6, 6}. A run in progress ends at the newest sample and not at its planned end:
  // hold(1'003'000) is planned until 1'013'000, yet without history its band is {3, 3}.
  const std::vector<Case> cases = {
      {"nothing", {}, std::nullopt, {1'005'000}, {}},
      {"ended runs in order",
       {report(1'002'000, 1'004'500), report(1'010'000, 1'012'000)},
       std::nullopt,
       {},
       {{2.0, 4.5}, {10.0, 12.0}}},
      {"a run ending before it started", {report(1'006'000, 1'003'000)}, std::nullopt, {},
       {{6.0, 6.0}}},
      {"a run before the baseline", {report(990'000, 995'000)}, std::nullopt, {}, {{0.0, 0.0}}},
      {"a run in progress up to the newest sample", {}, hold(1'003'000),
       {1'002'000, 1'007'250}, {{3.0, 7.25}}},
      {"a run in progress with no history", {}, hold(1'003'000), {}, {{3.0, 3.0}}},
      {"a run in progress newer than the samples", {}, hold(1'008'000), {1'002'000},
       {{8.0, 8.0}}},
      {"ended runs, then the one in progress", {report(1'001'000, 1'002'000)}, hold(1'004'000),
       {1'005'000}, {{1.0, 2.0}, {4.0, 5.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new record for each case, so no loads or history carry over from the case before.
    auto monitor = state();
    TestAccess::set_loads(*monitor, c.loads);
    TestAccess::set_load(*monitor, c.load);
    std::vector<tasks::poll::LeanSample> history;
    for (auto at : c.history) history.push_back(sample(at));
    TestAccess::set_history(*monitor, history);
    EXPECT_EQ(monitor->load_bands(), c.bands);
  }
}

// Reads the bands inside the signal handlers only, so each expectation fails if its write stays
// silent or signals before the new value is in place.
TEST(MonitorStateTest, LoadBandsFollowTheRecordThroughItsSignals) {
  // A view reads the bands again whenever loads, load or history says it changed.
  auto monitor = state();
  std::size_t bands = monitor->load_bands().size();
  double reach = 0;
  const auto reread = [&] {
    const auto now = monitor->load_bands();
    bands = now.size();
    // The run in progress comes last in the list, so back().second is its moving end even when
    // ended runs stand before it.
    if (!now.empty()) reach = now.back().second;
  };
  QObject::connect(monitor.get(), &MonitorState::loads_changed, reread);
  QObject::connect(monitor.get(), &MonitorState::load_changed, reread);
  QObject::connect(monitor.get(), &MonitorState::history_changed, reread);
  EXPECT_EQ(bands, 0u);
  TestAccess::set_load(*monitor, hold(1'001'000));
  EXPECT_EQ(bands, 1u);
  TestAccess::set_loads(*monitor, {report(1'000'000, 1'000'500)});
  // Two bands now: the ended run just written and the one still in progress.
  EXPECT_EQ(bands, 2u);

  // The band in progress runs to the newest sample, appended or given whole.
  TestAccess::add_sample(*monitor, sample(1'004'000));
  // The newest sample is at 1'004'000, four seconds after the baseline.
  EXPECT_EQ(reach, 4.0);
  TestAccess::set_history(*monitor, {sample(1'006'500)});
  EXPECT_EQ(reach, 6.5);
}

TEST(MonitorStateTest, APresentLoadTakesTheInhibitorOnceAndItsEndGivesItBackOnce) {
  auto platform = std::make_shared<CountingPlatform>();
  auto monitor = state(platform);
  TestAccess::set_load(*monitor, hold(1'001'000));
  TestAccess::set_load(*monitor, hold(1'001'000));  // every poll writes it again
  // A hold with another start is a real change of the load, but as a load was already present, the
  // inhibitor is not taken again.
  TestAccess::set_load(*monitor, hold(1'002'000));
  EXPECT_EQ(platform->taken, 1);
  EXPECT_EQ(platform->reason, "A fixture is under load");
  EXPECT_TRUE(monitor->awake());
  TestAccess::set_load(*monitor, std::nullopt);
  // The second clearing must not release again; the count below stays at 1.
  TestAccess::set_load(*monitor, std::nullopt);
  EXPECT_EQ(platform->released, 1);
  EXPECT_TRUE(platform->held.empty());
  EXPECT_FALSE(monitor->awake());
  TestAccess::set_load(*monitor, hold(1'003'000));  // a second run takes it anew
  EXPECT_EQ(platform->taken, 2);
}

TEST(MonitorStateTest, ReleasingTheRecordUnderLoadGivesTheInhibitorBack) {
  auto platform = std::make_shared<CountingPlatform>();
  auto monitor = state(platform);
  TestAccess::set_load(*monitor, hold(1'001'000));
  // Drops the only reference, so the record is destroyed with its load still set. The test's own
  // pointer keeps the platform alive for the counts that follow.
  monitor.reset();
  EXPECT_EQ(platform->taken, 1);
  EXPECT_EQ(platform->released, 1);
  EXPECT_TRUE(platform->held.empty());
}

TEST(MonitorStateTest, EqualWritesStaySilent) {
  auto monitor = state();
  int signalled = 0;
  QObject::connect(monitor.get(), &MonitorState::polls_changed, [&] { ++signalled; });
  QObject::connect(monitor.get(), &MonitorState::load_changed, [&] { ++signalled; });
  // Zero polls and no load are what a new record already has, so neither write may signal.
  TestAccess::set_polls(*monitor, 0);
  TestAccess::set_load(*monitor, std::nullopt);
  EXPECT_EQ(signalled, 0);
  TestAccess::set_polls(*monitor, 1);
  TestAccess::set_load(*monitor, hold(1'001'000));
  TestAccess::set_load(*monitor, hold(1'001'000));
  // Three writes but two signals: polls going from 0 to 1 and the first hold. The second, equal
  // hold adds none.
  EXPECT_EQ(signalled, 2);
}

// The times of the kept samples (or events), oldest first.
template <class T>
std::vector<std::uint64_t> times_of(const std::vector<T>& kept) {
  std::vector<std::uint64_t> out;
  for (const auto& entry : kept) out.push_back(entry.at_ms);
  return out;
}

// The end is left out: counting(2, 5) gives 2, 3, 4, and equal bounds give an empty list.
std::vector<std::uint64_t> counting(std::uint64_t from, std::uint64_t to) {
  std::vector<std::uint64_t> out;
  for (std::uint64_t at = from; at < to; ++at) out.push_back(at);
  return out;
}

// Samples and events have separate caps, and what falls out is counted in samples_dropped and
// events_dropped.
TEST(MonitorStateTest, TheRecordKeepsTheNewestSamplesAndEventsUpToItsCaps) {
  constexpr std::size_t kSamples = MonitorState::kKeptSamples;
  constexpr std::size_t kEvents = MonitorState::kKeptEvents;
  // One session, looked at after so many polls of one sample and three
  // events each.
  struct Seen {
    std::size_t polls;
    std::size_t kept_samples;
    std::size_t kept_events;
  };
  // Rows must rise in polls, because the record is filled further from row to row. They also rely
  // on the caps' sizes: the sample cap must not be reached before the event cap. With an event cap
  // of 10, for example, 3 polls would keep all 9 events, and 4 polls would make 12 and drop the
  // oldest 2.
  const std::vector<Seen> checks = {
      {1, 1, 3},
      {kEvents / 3, kEvents / 3, kEvents / 3 * 3},
      {kEvents / 3 + 1, kEvents / 3 + 1, kEvents},  // the cap falls inside a poll's events
      {kSamples, kSamples, kEvents},
      {kSamples + 1, kSamples, kEvents},
      {kSamples + 2, kSamples, kEvents},
  };
  auto monitor = state();
  int history_signals = 0;
  QObject::connect(monitor.get(), &MonitorState::history_changed, [&] { ++history_signals; });
  // Numbers the events across all polls and rows, so it is at once the next event's time and the
  // total added so far.
  std::uint64_t event_at = 0;
  std::size_t polls = 0;
  for (const auto& c : checks) {
    SCOPED_TRACE(c.polls);
    for (; polls < c.polls; ++polls) {
      // A sample's time is its poll's index, so the times left in history show exactly which polls
      // were kept.
      TestAccess::add_sample(*monitor, sample(polls));
      std::vector<tasks::poll::Event> events;
      for (int i = 0; i < 3; ++i) events.push_back(line_event("7FF0:00000002", DeviceBack{}, event_at++).event);
      TestAccess::add_events(*monitor, events);
    }
    // The kept times must be the last ones without a gap: two polls past the cap, history starts
    // at 2.
    EXPECT_EQ(times_of(monitor->history()), counting(c.polls - c.kept_samples, c.polls));
    EXPECT_EQ(monitor->samples_dropped(), c.polls - c.kept_samples);
    EXPECT_EQ(times_of(monitor->events()), counting(event_at - c.kept_events, event_at));
    EXPECT_EQ(monitor->events_dropped(), event_at - c.kept_events);
    EXPECT_EQ(monitor->event_count(), event_at) << "the count covers the dropped ones";
    // At the cap the size of history no longer changes, so the signal is what tells a view that a
    // new sample has replaced the oldest.
    EXPECT_EQ(history_signals, static_cast<int>(c.polls)) << "every sample, kept at the cap too";
  }
}

TEST(MonitorStateTest, ListsGivenWholeAreCutToTheirNewest) {
  auto monitor = state();
  std::vector<tasks::poll::LeanSample> history;
  // Five more than the cap, so the samples at times 0 to 4 are the ones cut.
  for (std::uint64_t at = 0; at < MonitorState::kKeptSamples + 5; ++at) history.push_back(sample(at));
  TestAccess::set_history(*monitor, history);
  EXPECT_EQ(times_of(monitor->history()), counting(5, MonitorState::kKeptSamples + 5));
  EXPECT_EQ(monitor->samples_dropped(), 5u);
  TestAccess::set_history(*monitor, {sample(1)});  // a new list starts the count again
  EXPECT_EQ(monitor->samples_dropped(), 0u);

  std::vector<tasks::poll::Event> events;
  for (std::uint64_t at = 0; at < MonitorState::kKeptEvents + 2; ++at)
    events.push_back(line_event("7FF0:00000002", DeviceBack{}, at).event);
  TestAccess::set_events(*monitor, events);
  EXPECT_EQ(times_of(monitor->events()), counting(2, MonitorState::kKeptEvents + 2));
  // The count covers the whole list as given, including the two events cut from its front.
  EXPECT_EQ(monitor->event_count(), MonitorState::kKeptEvents + 2);
  // Adding an empty list leaves the count as it was.
  TestAccess::add_events(*monitor, {});
  EXPECT_EQ(monitor->event_count(), MonitorState::kKeptEvents + 2);
}

TEST(MonitorStateTest, ASensorsTrendStartsAtTheBaselineOnlyWhileNothingWasDropped) {
  auto monitor = state();
  // One sample with a single reading of sensor 1 on sub-device 0, the pair that trend_of(0, 1, 20)
  // asks for.
  const auto reading_at = [](std::uint64_t at, double value) {
    return sample(at, true, {sensor(0, 1, value, findings::assess::Severity::Ok)});
  };
  TestAccess::set_history(*monitor, {reading_at(1'002'000, 21), reading_at(1'004'000, 22)});
  auto points = monitor->trend_of(0, 1, 20).points();
  // Two samples and the baseline's reading of 20, placed in front at second 0, make three points.
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points.front().seconds, 0.0);
  EXPECT_EQ(points.front().value, 20.0) << "the baseline's reading at the start";

  // One poll over the cap, two seconds apart: poll 1 at second 2 is dropped, so the trend starts
  // with poll 2 at 1'004'000, which is second 4.
  std::vector<tasks::poll::LeanSample> long_session;
  for (std::uint64_t poll = 1; poll <= MonitorState::kKeptSamples + 1; ++poll)
    long_session.push_back(reading_at(1'000'000 + poll * 2'000, 30));
  TestAccess::set_history(*monitor, long_session);
  points = monitor->trend_of(0, 1, 20).points();
  // Exactly the kept samples and no extra point: a line from the baseline would hide the gap left
  // by the dropped poll.
  ASSERT_EQ(points.size(), MonitorState::kKeptSamples);
  EXPECT_EQ(points.front().seconds, 4.0) << "the oldest kept poll, not joined to the baseline";
  EXPECT_EQ(points.front().value, 30.0);
}

}  // namespace monitor_state_test
}  // namespace veltrix::appmodel
