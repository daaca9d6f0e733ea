// Session summaries: the span, counts, round trips lit and dark, sensor
// statistics and the worst severity from a session's parts, and the JSON
// form with its left-out keys, defaults and schemas.

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "snapshot/json_checks.hpp"
#include "veltrix/tasks/monitor/load_sensors.hpp"
#include "veltrix/tasks/monitor/monitor_session.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"

namespace veltrix::tasks::monitor {

using tasks::poll::AnsweredLate;
using tasks::poll::ConfigChanged;
using tasks::poll::Delta;
using tasks::poll::DeviceBack;
using tasks::poll::DeviceSilent;
using tasks::poll::DmxErrors;
using tasks::poll::Event;
using tasks::poll::LeanSample;
using tasks::poll::MissedRequest;
using tasks::poll::RoundTrip;
using tasks::poll::SensorSample;
using tasks::poll::SensorSeverityChanged;

namespace session_summary_test {

namespace checks = findings::snapshot::checks;
using findings::assess::Severity;

// The name comes from the number alone, so the root's sensor 1 and the sub-device's sensor 1 are
// both "Temp 1". Statistics must therefore be matched by sub-device and number, not by name.
findings::snapshot::SensorReading reading(std::uint8_t number, double value, Severity severity) {
  findings::snapshot::SensorReading r;
  r.number = number;
  r.name = "Temp " + std::to_string(number);
  r.unit = "°C";
  r.value = value;
  r.severity = severity;
  return r;
}

// A root sensor 1 and sub-device 2's sensor 1, taken at 1000.
findings::snapshot::DiagnosticSnapshot baseline() {
  findings::snapshot::DiagnosticSnapshot b;
  b.uid = rdm::Uid{0x02A0, 7};
  b.taken_at_unix_ms = 1000;
  b.sensors = {reading(1, 40, Severity::Ok)};
  findings::snapshot::SubDeviceReport sub;
  sub.number = 2;
  sub.sensors = {reading(1, 10, Severity::Ok)};
  b.sub_devices = {sub};
  return b;
}

// Without a round trip this is a poll that was answered but has no time: it counts as a poll, yet
// adds nothing to the round-trip figures.
LeanSample answered(std::uint64_t at_ms, std::optional<std::uint64_t> round_trip_us,
                    std::vector<SensorSample> sensors = {}) {
  LeanSample s;
  s.at_ms = at_ms;
  s.responded = true;
  s.round_trip_us = round_trip_us;
  s.sensors = std::move(sensors);
  return s;
}

load::LoadReport hold(std::uint64_t started_ms, std::uint64_t ended_ms) {
  load::LoadReport r;
  r.started_ms = started_ms;
  r.ended_ms = ended_ms;
  return r;
}

TEST(SessionSummary, NoPollsGivesTheBaselineAlone) {
  const SessionSummary s = summarise(baseline(), true, {}, {}, {}, {});
  EXPECT_EQ(s.uid, (rdm::Uid{0x02A0, 7}));
  EXPECT_EQ(s.started_ms, 1000u);
  EXPECT_EQ(s.ended_ms, 1000u);
  EXPECT_EQ(s.duration_ms, 0u);
  EXPECT_EQ(s.polls, 0u);
  EXPECT_FALSE(s.round_trip);
  EXPECT_FALSE(s.round_trip_dark);
  // The baseline's reading is itself the first sample, so with no polls the least, greatest,
  // average and last values are all 40 and the count is 1.
  ASSERT_EQ(s.sensors.size(), 2u);
  EXPECT_EQ(s.sensors[0], (SensorStats{0, 1, "Temp 1", "°C", 40, 40, 40, 40, Severity::Ok, 1}));
  EXPECT_EQ(s.sensors[1].sub_device, 2);
  EXPECT_EQ(s.sensors[1].samples, 1u);
  const std::string written = json::write(s);
  // This search covers `round_trip_dark` too, as its key starts with the same text. Absent round
  // trips, an empty list of loads and a false crash flag leave their keys out of the JSON.
  EXPECT_EQ(written.find("round_trip"), std::string::npos);
  EXPECT_EQ(written.find("loads"), std::string::npos);
  EXPECT_EQ(written.find("ended_by_crash"), std::string::npos);
}

TEST(SessionSummary, CountsSpanAndSensorStatistics) {
  LeanSample silent;
  silent.at_ms = 3000;
  // Late and missed polls were still answered, so their times of 900 and 700 enter the round-trip
  // figures along with 500 and 600. Only the silent poll stays out.
  LeanSample late = answered(4000, 900, {{0, 1, 44, 44, Severity::Warning}});
  late.late = true;
  LeanSample missed = answered(5000, 700);
  missed.missed = true;  // answered, no sample for any sensor
  const std::vector<LeanSample> polls{
      answered(2000, 500, {{0, 1, 42, 42, Severity::Ok}, {0, 1, 99, 99, Severity::Error}}),
      silent, late, missed, answered(6000, 600, {{2, 1, 13, 13, Severity::Ok}})};
  const SessionSummary s = summarise(baseline(), true, polls, {}, {}, {});
  // The end is the last poll's time and the duration is counted from the baseline: 6000 - 1000 =
  // 5000.
  EXPECT_EQ(s.ended_ms, 6000u);
  EXPECT_EQ(s.duration_ms, 5000u);
  EXPECT_EQ(s.polls, 5u);
  EXPECT_EQ(s.silent_polls, 1u);
  EXPECT_EQ(s.late_polls, 1u);
  EXPECT_EQ(s.missed_polls, 1u);
  // Sorted, the four times are 500, 600, 700, 900. With an even count the middle figure is the
  // lower of the two middle values, 600, not their mean of 650.
  EXPECT_EQ(s.round_trip, (RoundTrip{4, 500, 600, 900, 900}));
  EXPECT_FALSE(s.round_trip_dark);  // no load
  ASSERT_EQ(s.sensors.size(), 2u);
  // Only the first of two samples for one sensor in a poll counts.
  EXPECT_EQ(s.sensors[0], (SensorStats{0, 1, "Temp 1", "°C", 40, 44, 42, 44, Severity::Warning, 3}));
  // The baseline's 10 and the one sample of 13 average to 11.5. Polls without a sample for this
  // sensor do not raise its count or repeat its last value.
  EXPECT_EQ(s.sensors[1], (SensorStats{2, 1, "Temp 1", "°C", 10, 13, 11.5, 13, Severity::Ok, 2}));
  // The second sample for sensor 1 in the first poll carries an Error. It is ignored here as well
  // as in the statistics, so the late poll's Warning stands.
  EXPECT_EQ(s.worst, Severity::Warning);

  // A last poll stamped before the baseline; sensors not watched.
  const SessionSummary early =
      summarise(baseline(), false, std::vector<LeanSample>{answered(10, 1)}, {}, {}, {});
  // The end keeps the poll's own time of 10 although the baseline is at 1000. The duration stops
  // at zero, since an unsigned 10 - 1000 would wrap to a huge number.
  EXPECT_EQ(early.ended_ms, 10u);
  EXPECT_EQ(early.duration_ms, 0u);
  EXPECT_TRUE(early.sensors.empty());
  EXPECT_EQ(early.worst, Severity::Ok);
  // Unlike the empty loads, an empty sensor list is written, because readers require the key.
  EXPECT_NE(json::write(early).find(R"("sensors":[])"), std::string::npos);
}

TEST(SessionSummary, DarkRoundTripLeavesOutPollsInsideEveryHold) {
  const std::vector<LeanSample> polls{answered(2000, 100), answered(3000, 200),
                                      answered(4000, 300), answered(5000, 400),
                                      answered(6000, std::nullopt)};
  // The second hold starts and ends at 5000 and still makes the poll at that moment lit. With 3000
  // and 4000 on the ends of the first hold, only the poll at 2000 is dark.
  const std::vector<load::LoadReport> loads{hold(3000, 4000), hold(5000, 5000)};
  const SessionSummary s = summarise(baseline(), false, polls, {}, {}, loads);
  EXPECT_EQ(s.round_trip, (RoundTrip{4, 100, 200, 400, 400}));
  // Polls at either end of a hold are lit; the unanswered one has no time.
  EXPECT_EQ(s.round_trip_dark, (RoundTrip{1, 100, 100, 100, 100}));
  EXPECT_EQ(s.loads, loads);

  const std::vector<LeanSample> all_lit{answered(3000, 200), answered(4000, 300)};
  // When no timed poll is dark the value is absent, not a round trip with a count of zero. The
  // same goes for loads without polls.
  EXPECT_FALSE(summarise(baseline(), false, all_lit, {}, {}, loads).round_trip_dark);
  EXPECT_FALSE(summarise(baseline(), false, {}, {}, {}, loads).round_trip_dark);
}

// A session polled far past what it keeps whole, with a load test between:
// its summary and what it last knew come out as from every poll kept.
TEST(SessionSummary, ALongSessionFoldsItsOldPollsIntoTheSameFigures) {
  MonitorSession session;
  session.baseline = baseline();
  // Differs from what poll 25 reports, so falling back to the baseline after that poll is folded
  // would show up below.
  session.baseline.extras.comms = rdm::pid::comms::CommsStatus{1, 2, 3};
  const auto at = [](int i) { return static_cast<std::uint64_t>(2000 + 1000 * i); };
  const auto poll = [&](int i) {
    // Polls 5, 42, 79 and so on are silent. The single events further down (20, 25, 39, 60, 61)
    // avoid these numbers; one that fell on a silent poll would be lost without notice.
    if (i % 37 == 5) {
      LeanSample silent;
      silent.at_ms = at(i);
      return silent;
    }
    std::vector<SensorSample> sensors{
        {0, 1, 40.0 + (i % 13) * 0.1, 400, i % 50 == 0 ? Severity::Warning : Severity::Ok}};
    // The sub-device's sensor is last seen at poll 39, with an Error, and never again in the 360
    // polls after it. Its last severity has to survive the folding.
    if (i < 40) sensors.push_back({2, 1, 10.0 + i * 0.3, 100, i == 39 ? Severity::Error : Severity::Ok});
    LeanSample s = answered(at(i), i % 11 == 0 ? std::nullopt : std::optional<std::uint64_t>(300 + (i * 7919) % 500),
                            std::move(sensors));
    s.late = i == 60;
    s.missed = i == 61;
    if (i % 40 == 3) s.start_address = static_cast<std::uint16_t>(1 + i);
    if (i == 20) s.personality = 3;
    if (i == 25) s.comms = rdm::pid::comms::CommsStatus{4, 5, 6};
    return s;
  };
  std::vector<LeanSample> every;
  for (int i = 0; i < 400; ++i) {
    // Whether a poll is dark depends on the hold's start and end, which are known only from the
    // finished report. A poll folded before that could not be sorted correctly afterwards.
    if (i == 150) session.load.emplace();  // nothing is folded while a load test runs
    if (i == 170) {
      session.load.reset();
      // The report is added before poll 170 is recorded, so the next fold can already see the
      // hold. It covers polls 150 to 169, from 152000 to 171000.
      session.loads.push_back(hold(at(150), at(169)));
    }
    every.push_back(poll(i));
    session.record(every.back(), {});
  }
  // This shows folding only while the 400 polls reach twice `kKeptPolls`; if that constant grows,
  // the loop has to grow with it.
  ASSERT_LT(session.samples.size(), 2 * kKeptPolls) << "the older polls are folded";

  // The reference session has the same baseline and loads but holds all polls whole. Its folded
  // part must be emptied, or the old polls would count twice.
  MonitorSession whole = session;
  whole.samples = every;
  whole.folded = {};
  EXPECT_EQ(session.summary(), whole.summary());
  EXPECT_EQ(session.summary(), summarise(session.baseline, true, every, {}, {}, session.loads));
  // Guards the comparisons above, which would also hold if both sides had lost the dark figures.
  ASSERT_TRUE(session.summary().round_trip_dark);
  EXPECT_EQ(session.last_config(), whole.last_config());
  EXPECT_EQ(session.last_config().personality, 3) << "read once, long folded";
  EXPECT_EQ(session.last_comms(), whole.last_comms());
  EXPECT_EQ(session.last_comms(), (rdm::pid::comms::CommsStatus{4, 5, 6}));
  EXPECT_EQ(session.last_sensor_severity(2, 1), Severity::Error);
  EXPECT_EQ(session.last_sensor_severity(0, 1), whole.last_sensor_severity(0, 1));
  EXPECT_EQ(before_sensors(session), before_sensors(whole));
}

TEST(SessionSummary, WorstFromRollupSensorsAndEvents) {
  findings::snapshot::StatusEntry error_status;
  error_status.severity = Severity::Error;
  struct Case {
    Severity rollup;
    Delta delta;
    Severity worst;
  };
  // A severity change is judged by where it ends: Error to Ok adds nothing, Ok to Error gives
  // Error. A cleared status adds nothing even though its entry still says Error, and an event
  // never lowers the rollup, as the last case shows.
  const std::vector<Case> cases{
      {Severity::Ok, DeviceSilent{}, Severity::Error},
      {Severity::Ok, AnsweredLate{}, Severity::Warning},
      {Severity::Ok, MissedRequest{}, Severity::Warning},
      {Severity::Ok, DeviceBack{}, Severity::Ok},
      {Severity::Ok, poll::StatusAppeared{error_status}, Severity::Error},
      {Severity::Ok, poll::StatusCleared{error_status}, Severity::Ok},
      {Severity::Ok, ConfigChanged{"personality", "1", "2"}, Severity::Warning},
      {Severity::Ok, DmxErrors{1, 2}, Severity::Warning},
      {Severity::Ok, SensorSeverityChanged{0, 1, "T", Severity::Error, Severity::Ok, 1, ""},
       Severity::Ok},
      {Severity::Warning,
       SensorSeverityChanged{0, 1, "T", Severity::Ok, Severity::Error, 1, ""}, Severity::Error},
      {Severity::Error, DeviceBack{}, Severity::Error},
  };
  for (const Case& c : cases) {
    findings::snapshot::DiagnosticSnapshot b = baseline();
    b.rollup = c.rollup;
    const std::vector<Event> events{Event::record(2000, c.delta, text::Locale())};
    // Sensors are not watched and there are no polls, so the rollup and the one event alone decide
    // the result. The event's id names the failing case.
    EXPECT_EQ(summarise(b, false, {}, events, {}, {}).worst, c.worst) << events[0].id;
  }
}

SessionSummary full() {
  const std::vector<LeanSample> polls{answered(2000, 100, {{0, 1, 41.5, 415, Severity::Ok}}),
                                      answered(3000, 200)};
  findings::snapshot::StatusEntry standing;
  standing.severity = Severity::Warning;
  standing.status_type = "warning";
  standing.id = 0x0021;
  standing.text = "Overtemp.";
  const std::vector<Event> events{Event::record(3000, AnsweredLate{}, text::Locale())};
  const std::vector<findings::snapshot::StatusEntry> status{standing};
  // The hold from 2500 to 3000 leaves the poll at 2000 dark and the one at 3000 lit, so both round
  // trips are present. The crash flag is not an input of `summarise` and is set by hand.
  SessionSummary s = summarise(baseline(), true, polls, events, status,
                               std::vector<load::LoadReport>{hold(2500, 3000)});
  s.ended_by_crash = true;
  return s;
}

TEST(SessionSummary, JsonForm) {
  const SessionSummary s = full();
  EXPECT_EQ(checks::read_both<monitor::SessionSummary>(json::write(s)), s);
  EXPECT_EQ(checks::read_both<monitor::SessionSummary>(json::write_pretty(s)), s);

  // Leaves out the keys that have defaults, the sensor's `sub_device` among them; the checks below
  // name the value each one takes.
  const auto old = checks::read_both<monitor::SessionSummary>(
      R"({"uid":"02a0:00000007","started_ms":1,"ended_ms":2,"duration_ms":1,"polls":1,)"
      R"("silent_polls":0,"sensors":[{"number":1,"name":"T","unit":"V","min":1,"max":1,)"
      R"("avg":1,"last":1,"worst":"ok","samples":1}],"events":[],"active_status":[],)"
      R"("worst":"ok"})");
  ASSERT_TRUE(old);
  EXPECT_EQ(old->late_polls, 0u);
  EXPECT_EQ(old->missed_polls, 0u);
  EXPECT_FALSE(old->round_trip);
  EXPECT_TRUE(old->loads.empty());
  EXPECT_FALSE(old->ended_by_crash);
  EXPECT_EQ(old->sensors.at(0).sub_device, 0);

  // Positional: ending right after `worst` reads the last two by default.
  const auto positional = checks::read_both<monitor::SessionSummary>(
      R"(["02a0:00000007",1,2,1,1,0,0,0,null,null,[],[],[],"warning"])");
  ASSERT_TRUE(positional);
  EXPECT_EQ(positional->worst, Severity::Warning);

  checks::expect_refusals<SessionSummary>({
      {R"({"uid":"02a0:00000007","started_ms":1,"ended_ms":2,"duration_ms":1,"polls":1,)"
       R"("silent_polls":0,"events":[],"active_status":[],"worst":"ok"})",
       "missing field `sensors`"},
      {R"(["02a0:00000007",1,2,1,1,0,0,0,null,null,[],[],[]])",
       "invalid length 13, expected struct SessionSummary with 16 elements"},
      {"3", "invalid type: integer `3`, expected struct SessionSummary"},
  });
  checks::expect_refusals<monitor::SensorStats>({
      {"[0,1]", "invalid length 2, expected struct SensorStats with 10 elements"},
      {R"("x")", "invalid type: string \"x\", expected struct SensorStats"},
  });
  checks::expect_required_as_read(s);
  checks::expect_required_as_read(s.sensors.at(0));
}

// A statistic that was not finite is written as null; it reads back as NaN
// in both forms, so the journal holding it still loads.
TEST(SessionSummary, NullStatisticsReadAsNotANumber) {
  const std::string text = R"({"number":1,"name":"Temp","unit":"C","min":null,"max":2,)"
                           R"("avg":null,"last":null,"worst":"ok","samples":3})";
  const auto from_text = json::read<monitor::SensorStats>(text);
  const auto from_value = json::from_value<monitor::SensorStats>(nlohmann::json::parse(text));
  // The same text goes through the direct reader and through a parsed JSON value; the loop holds
  // both to the same result.
  for (const auto* read : {&from_text, &from_value}) {
    ASSERT_TRUE(*read) << read->error().message();
    // NaN is not equal to itself, so `EXPECT_EQ` could not check these members.
    EXPECT_TRUE(std::isnan((*read)->min));
    EXPECT_EQ((*read)->max, 2);
    EXPECT_TRUE(std::isnan((*read)->avg));
    EXPECT_TRUE(std::isnan((*read)->last));
  }
  // Writing turns NaN back into null, so the value survives any number of round trips. The
  // left-out `sub_device` now appears as 0, and the integer 2 comes out as 2.0.
  EXPECT_EQ(json::write(*from_text), R"({"sub_device":0,"number":1,"name":"Temp","unit":"C",)"
                                     R"("min":null,"max":2.0,"avg":null,"last":null,)"
                                     R"("worst":"ok","samples":3})");
  const auto schema = json::schema_document<SensorStats>(json::SchemaForm::Read);
  EXPECT_EQ(schema["properties"]["min"]["type"], nlohmann::json::parse(R"(["number","null"])"));
}

TEST(SessionSummary, SchemasHoldForWrittenSummaries) {
  std::vector<testing::SchemaCase> cases;
  // One summary with its optional keys and one without them, so the schemas are tried against both
  // shapes.
  checks::add_schema_cases<monitor::SessionSummary>(
      cases, "SessionSummary", {full(), summarise(baseline(), false, {}, {}, {}, {})});
  checks::add_schema_cases<monitor::SensorStats>(cases, "SensorStats", full().sensors);
  checks::expect_schemas_hold(cases);
  const auto read = json::schema_document<monitor::SessionSummary>(json::SchemaForm::Read);
  EXPECT_EQ(read["required"],
            nlohmann::json::parse(R"(["uid","started_ms","ended_ms","duration_ms","polls",)"
                                  R"("silent_polls","sensors","events","active_status","worst"])"));
  EXPECT_EQ(read["properties"]["late_polls"]["default"], 0);
  EXPECT_EQ(read["properties"]["polls"]["format"], "uint");
  EXPECT_EQ(read["properties"]["started_ms"]["format"], "uint64");
  // The two forms differ in what they require. `late_polls` may be missing on reading but is
  // written even when zero, so only the written form demands it; `loads` is left out when empty,
  // so neither form can.
  const auto written = json::schema_document<SessionSummary>(json::SchemaForm::Written);
  const auto& required = written["required"];
  EXPECT_NE(std::find(required.begin(), required.end(), "late_polls"), required.end());
  EXPECT_EQ(std::find(required.begin(), required.end(), "loads"), required.end());
}

}  // namespace session_summary_test
}  // namespace veltrix::tasks::monitor
