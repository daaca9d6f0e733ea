// The monitor views' rules: the spoken trend, the sparkline's ranges, the
// chart's marks, ticks and time range, event times, reply times, the
// summaries' lines and the list and table heights.

#include <gtest/gtest.h>

#include <QtCore/QLocale>

#include "monitor/monitor_records.hpp"
#include "veltrix/ui/monitor/event_row.hpp"
#include "veltrix/ui/monitor/line_monitor_body.hpp"
#include "veltrix/ui/monitor/line_summary_view.hpp"
#include "veltrix/ui/monitor/round_trip_grid.hpp"
#include "veltrix/ui/monitor/sensor_sparkline.hpp"
#include "veltrix/ui/monitor/sensor_trend_chart.hpp"
#include "veltrix/ui/monitor/session_summary_view.hpp"
#include "veltrix/ui/monitor/spoken_trend.hpp"
#include "veltrix/ui/toolbox/fixed_table.hpp"

namespace veltrix::ui {
namespace monitor_rules_test {

using client::SensorTrend;
using client::TemperatureUnit;
using findings::assess::Severity;
namespace mon = tasks::monitor;

// Each point is its time in seconds, its value, and a number that goes up by one after each gap in
// the answers.
SensorTrend trend(std::vector<SensorTrend::Point> points) { return SensorTrend(std::move(points)); }

// The first and last readings give the ends, while the lowest and highest come from all readings,
// across gaps too.
TEST(SpokenTrend, SaysTheEndsTheExtremesTheDurationAndTheGaps) {
  const TemperatureUnit celsius(TemperatureUnit::Celsius);
  EXPECT_EQ(spoken_trend(SensorTrend(), "°C", celsius), "No readings yet");
  EXPECT_EQ(spoken_trend(trend({{0, 40, 0}}), "°C", celsius),
            "From 40 °C to 40 °C in 0 seconds, lowest 40 °C, highest 40 °C");
  // The third number steps from 0 to 1 to 2, which makes two gaps. The 125 s read as 2 minutes, 5
  // seconds, and the lowest, 38, lies between the ends.
  const SensorTrend broken = trend({{0, 40, 0}, {30, 45, 0}, {60, 38, 1}, {125, 42, 2}});
  EXPECT_EQ(spoken_trend(broken, "°C", celsius),
            "From 40 °C to 42 °C in 2 minutes, 5 seconds, lowest 38 °C, highest 45 °C, "
            "2 gaps where the unit did not answer");
  EXPECT_EQ(spoken_trend(trend({{0, 20, 0}, {3725, 25, 0}}), "°C", TemperatureUnit(TemperatureUnit::Fahrenheit)),
            "From 68 °F to 77 °F in 1 hour, 2 minutes, 5 seconds, lowest 68 °F, highest 77 °F");
  EXPECT_EQ(spoken_trend(trend({{0, 12, 0}, {10, 13, 0}}), "V", TemperatureUnit(TemperatureUnit::Fahrenheit)),
            "From 12 V to 13 V in 10 seconds, lowest 12 V, highest 13 V")
      << "only degrees Celsius are converted";
}

// Thinning the drawn points must not lose a spike: the range and the label have to cover readings
// that the drawn line may skip.
TEST(SensorSparkline, DrawsAboutOneHundredTwentyPointsButRangesOverEveryReading) {
  std::vector<SensorTrend::Point> points;
  // Readings cycle from 40 to 46 except for a single 90 at index 500, and the next line puts a
  // single 5 at index 10. Each extreme is one reading wide, so a range taken from thinned points
  // could miss it.
  for (int i = 0; i < 1000; ++i) points.push_back({static_cast<double>(i), i == 500 ? 90.0 : 40.0 + i % 7, 0});
  points[10].value = 5;
  SparklineInputs in{trend(points), {}, "°C", Severity::Ok, TemperatureUnit(TemperatureUnit::Celsius)};
  const auto drawn = sparkline_points(in);
  EXPECT_LE(drawn.size(), 130u);
  EXPECT_GE(drawn.size(), 100u);
  const auto values = sparkline_values(in);
  // Strictly below 5 and above 90: the range leaves a margin, so the extremes do not sit on the
  // cell's edge.
  EXPECT_LT(values.low, 5);
  EXPECT_GT(values.high, 90);
  EXPECT_NE(sparkline_label(in).indexOf("lowest 5 °C, highest 90 °C"), -1) << sparkline_label(in).toStdString();

  // A flat line sits in the middle of the cell.
  SparklineInputs flat{trend({{0, 20, 0}, {5, 20, 0}}), {10, 30}, "°C", Severity::Ok, TemperatureUnit(TemperatureUnit::Celsius)};
  // The normal band of 10 to 30 is 20 wide, so the step is 2 and the range reaches 0.6 × 2 = 1.2
  // to each side of 20, from 18.8 to 21.2. Without that padding a flat line would have a range of
  // zero height.
  const auto range = sparkline_values(flat);
  EXPECT_DOUBLE_EQ((range.low + range.high) / 2, 20);
  EXPECT_DOUBLE_EQ(range.high - range.low, 2 * 0.6 * 2) << "a tenth of the band as the step";
  // With no points the end is 1 rather than 0, so the time axis keeps a length.
  EXPECT_DOUBLE_EQ(sparkline_end_seconds({}), 1);
  EXPECT_DOUBLE_EQ(sparkline_end_seconds(sparkline_points(flat)), 5);
}

// Sets just the time and the delta. The stored text stays empty unless the test fills it in.
veltrix::tasks::poll::Event event_of(veltrix::tasks::poll::Delta delta, std::uint64_t at_ms = 0) {
  veltrix::tasks::poll::Event e;
  e.at_ms = at_ms;
  e.delta = std::move(delta);
  return e;
}

// A mark is the charted sensor's own only when device and sensor number both match, here 1 and 2.
// The two near misses share one of them each: the fan has device 1, the base has sensor number 2.
TEST(TrendMarks, TakeTheirSeverityByKindAndOwnOnlyTheChartedSensorsChange) {
  findings::snapshot::StatusEntry warning;
  warning.severity = Severity::Warning;
  veltrix::tasks::poll::SensorSeverityChanged mine{1, 2, "Lamp", Severity::Ok, Severity::Error, 90, "°C"};
  veltrix::tasks::poll::SensorSeverityChanged other_number{1, 3, "Fan", Severity::Ok, Severity::Warning, 1, "rpm"};
  veltrix::tasks::poll::SensorSeverityChanged other_device{0, 2, "Base", Severity::Warning, Severity::Ok, 1, "°C"};
  struct Row {
    veltrix::tasks::poll::Delta delta;
    Severity severity;
    bool own;
  };
  // A severity change takes the new severity, not the old one, so the base going from Warning to
  // Ok is Ok. A cleared status is Ok too, although the entry it carries is a Warning.
  const std::vector<Row> rows = {
      {mine, Severity::Error, true},
      {other_number, Severity::Warning, false},
      {other_device, Severity::Ok, false},
      {veltrix::tasks::poll::StatusAppeared{warning}, Severity::Warning, false},
      {veltrix::tasks::poll::StatusCleared{warning}, Severity::Ok, false},
      {veltrix::tasks::poll::QueuedMessage{}, Severity::Ok, false},
      {veltrix::tasks::poll::DeviceBack{}, Severity::Ok, false},
      {veltrix::tasks::poll::DeviceSilent{}, Severity::Error, false},
      {veltrix::tasks::poll::ConfigChanged{"start_address", "1", "2"}, Severity::Warning, false},
      {veltrix::tasks::poll::CommsErrors{}, Severity::Warning, false},
      {veltrix::tasks::poll::DmxErrors{}, Severity::Warning, false},
      {veltrix::tasks::poll::AnsweredLate{}, Severity::Warning, false},
      {veltrix::tasks::poll::MissedRequest{}, Severity::Warning, false},
  };
  std::vector<veltrix::tasks::poll::Event> events;
  // 1'005'000 ms less the start of 1'000'000 ms puts each of these marks at 5 s.
  for (const Row& row : rows) events.push_back(event_of(row.delta, 1'005'000));
  events.push_back(event_of(veltrix::tasks::poll::DeviceBack{}, 999'000));  // before the start
  const auto marks = TrendMark::from(events, 1'000'000, 1, 2);
  // The early event is kept as a mark and held at 0 s, hence one more than the rows. The size is
  // asserted because the loop below indexes the marks.
  ASSERT_EQ(marks.size(), rows.size() + 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(marks[i].severity, rows[i].severity) << i;
    EXPECT_EQ(marks[i].own, rows[i].own) << i;
    EXPECT_DOUBLE_EQ(marks[i].seconds, 5.0);
  }
  EXPECT_DOUBLE_EQ(marks.back().seconds, 0.0);
}

TEST(TrendChart, TimeRunsToAtLeastTenSecondsWithAboutSixTicks) {
  // The end is the largest of 10 s, the given duration and the last reading's time. The third case
  // has a duration of 0 and still reaches its reading at 400 s.
  EXPECT_DOUBLE_EQ(trend_time_end(5, {{5, 1, 0}}), 10);
  EXPECT_DOUBLE_EQ(trend_time_end(300, {{290, 1, 0}}), 300);
  EXPECT_DOUBLE_EQ(trend_time_end(0, {{400, 1, 0}}), 400);
  for (double end : {10.0, 45.0, 300.0, 3725.0, 90000.0}) {
    const auto ticks = trend_time_ticks(end);
    EXPECT_GE(ticks.size(), 3u) << end;
    EXPECT_LE(ticks.size(), 7u) << end;
    EXPECT_DOUBLE_EQ(ticks.front(), 0);
    EXPECT_LE(ticks.back(), end);
  }
  // Ticks fall on round values inside the range and do not widen it: 17.3 to 42.9 gives steps of 5
  // from 20 to 40.
  const auto values = trend_value_ticks(17.3, 42.9);
  ASSERT_FALSE(values.empty());
  EXPECT_GE(values.front(), 17.3);
  EXPECT_LE(values.back(), 42.9);
  EXPECT_EQ(values, (std::vector<double>{20, 25, 30, 35, 40}));
}

// Event times are in milliseconds but the list's zero is in seconds, so 1000.0 stands for
// 1'000'000 ms. Mixing the two would shift each row by a factor of a thousand.
TEST(EventRows, TimeInWholeSecondsFromTheListsZero) {
  EXPECT_EQ(event_time_text(999'000, 1000.0), "+0s") << "before the zero";
  EXPECT_EQ(event_time_text(1'000'000 + 3'725'000, 1000.0), "+3725s") << "never minutes";
  // An exact half goes to the even second, so 2.5 s shows as 2. Rounding halves away from zero
  // would show 3.
  EXPECT_EQ(event_time_text(1'002'500, 1000.0), "+2s") << "as printf rounds 2.5";
  EXPECT_EQ(event_time_text(1'075'400, 1000.0), "+75s");

  auto stored = event_of(veltrix::tasks::poll::DeviceSilent{}, 1'010'000);
  stored.text = "the unit fell silent";
  const EventRowData row = event_row(stored, 1000.0, TemperatureUnit(TemperatureUnit::Fahrenheit));
  EXPECT_EQ(row.text, "the unit fell silent") << "no message id: the stored text";
  EXPECT_EQ(row.severity, Severity::Error);
  EXPECT_EQ(row.time, "+10s");
  veltrix::tasks::poll::LineEvent line{*rdm::Uid::parse("7FF1:00000042"), stored};
  // The line event identifies its fixture by UID, and the name shown is the one the caller passes
  // in.
  EXPECT_EQ(line_event_row(line, "Dimmer", 1000.0, TemperatureUnit()).name, "Dimmer");
}

// A recorded event's sentence is built again for the chosen unit, so the same 100 °C reads as 212
// in Fahrenheit. Just the number is looked for, which leaves the wording free to change.
TEST(EventRows, SensorSentencesFollowTheTemperatureSetting) {
  const veltrix::tasks::poll::Event e = veltrix::tasks::poll::Event::record(
      0, veltrix::tasks::poll::Delta{veltrix::tasks::poll::SensorSeverityChanged{0, 1, "Lamp", Severity::Ok, Severity::Warning, 100, "°C"}},
      text::Locale());
  const QString celsius = event_row(e, 0, TemperatureUnit(TemperatureUnit::Celsius)).text;
  const QString fahrenheit = event_row(e, 0, TemperatureUnit(TemperatureUnit::Fahrenheit)).text;
  EXPECT_NE(celsius.indexOf("100"), -1) << celsius.toStdString();
  EXPECT_NE(fahrenheit.indexOf("212"), -1) << fahrenheit.toStdString();
}

TEST(RoundTrip, MillisecondsToATenth) {
  EXPECT_EQ(round_trip_ms(2345), "2.3 ms");
  EXPECT_EQ(round_trip_ms(850), "0.9 ms");
  EXPECT_EQ(round_trip_ms(12000), "12 ms");
  EXPECT_EQ(round_trip_ms(2350), "2.4 ms") << "halves away from zero";
}

TEST(SessionSummary, CountsLineRowsAndHeights) {
  mon::SessionSummary s;
  s.uid = *rdm::Uid::parse("7FF1:00000042");
  s.started_ms = 1'000'000;
  s.duration_ms = 95'000;
  s.polls = 48;
  s.silent_polls = 2;
  EXPECT_EQ(summary_counts_line(s), "48 polls over 95 s · 2 unanswered · 7FF1:00000042");
  s.late_polls = 1;
  // The late and asked-twice counts appear together once one of them is above zero, so the zero
  // for asked twice shows as well.
  EXPECT_EQ(summary_counts_line(s), "48 polls over 95 s · 2 unanswered · 1 late · 0 asked twice · 7FF1:00000042");
  s.polls = 1;
  EXPECT_EQ(summary_counts_line(s), "1 poll over 95 s · 2 unanswered · 1 late · 0 asked twice · 7FF1:00000042");
  s.polls = 48;

  // The whole-session round trip is the condition for the entire grid; the dark one and those of
  // the load runs are just added below it.
  EXPECT_TRUE(round_trip_rows(s).empty()) << "no whole-session round trip, no grid";
  s.round_trip_dark = veltrix::tasks::poll::RoundTrip{3, 1, 2, 3, 4};
  EXPECT_TRUE(round_trip_rows(s).empty()) << "not even with a dark one";
  s.round_trip = veltrix::tasks::poll::RoundTrip{10, 1000, 2000, 3000, 4000};
  // Starts 125 s after the session's start of 1'000'000 ms, which gives the label "+2m05s".
  auto lit = appmodel::monitor_test::report(1'125'000, 1'135'000);
  lit.round_trip = veltrix::tasks::poll::RoundTrip{2, 5, 6, 7, 8};
  s.loads = {lit, appmodel::monitor_test::report(1'200'000, 1'210'000)};
  const auto rows = round_trip_rows(s);
  ASSERT_EQ(rows.size(), 3u) << "a run without a round trip adds no row";
  EXPECT_EQ(rows[0].label, "Whole session");
  EXPECT_EQ(rows[1].label, "Dark");
  EXPECT_EQ(rows[2].label, "Under load +2m05s");
  s.round_trip_dark.reset();
  EXPECT_EQ(round_trip_rows(s).size(), 2u);

  // Ten events give 240 and three give 130, so the height follows the number of events.
  EXPECT_EQ(summary_events_height(10), 240);
  EXPECT_EQ(summary_events_height(3), 130);
  findings::snapshot::StatusEntry nameless;
  // An entry without a name falls back to its id, padded to four hex digits.
  nameless.id = 0x50;
  nameless.text = "Overheated";
  EXPECT_EQ(active_status_text(nameless, TemperatureUnit()), "0x0050: Overheated");
}

TEST(LineSummary, TotalsNamesAndHeights) {
  mon::LineSummary s;
  s.polls = 30;
  s.duration_ms = 61'500;
  // The fixtures are default-made, since the totals line reads just how many there are.
  s.fixtures.resize(12);
  EXPECT_EQ(line_totals_line(s), "30 rounds over 61.5 s · 12 fixtures");
  mon::LineSummary once = s;
  once.polls = 1;
  once.fixtures.resize(1);
  EXPECT_EQ(line_totals_line(once), "1 round over 61.5 s · 1 fixture");
  // Each row adds 26 to a fixed 32: 32 + 12 × 26 = 344 and 32 + 40 × 26 = 1072. The height is not
  // capped at 40 rows.
  EXPECT_EQ(fixed_table_height(12), 344);
  EXPECT_EQ(fixed_table_height(40), 1072);
  EXPECT_EQ(not_answering_text({"A", "B"}), "Not answering: A and B");
  EXPECT_EQ(not_answering_text({"A", "B", "C"}), "Not answering: A, B, and C");
  EXPECT_EQ(line_unit_columns(false), 5);
  EXPECT_EQ(line_unit_columns(true), 6);
}

}  // namespace monitor_rules_test
}  // namespace veltrix::ui
