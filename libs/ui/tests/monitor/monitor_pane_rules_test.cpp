// The monitor pane's rules: what its body shows, the controls bar's states,
// the countdown and status texts, the charted sensor and the normal range.

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <ctime>

#include "monitor/monitor_records.hpp"
#include "veltrix/ui/monitor/monitor_rules.hpp"

namespace veltrix::ui {
namespace monitor_pane_rules_test {

using findings::assess::Severity;

TEST(MonitorPaneRules, TheBodyFollowsTheLineTheScopeAndTheUnitsOwnSession) {
  struct Row {
    bool line;
    MonitorScope scope;
    bool unit;
    MonitorContent content;
  };
  const Row rows[] = {
      {true, MonitorScope::Line, true, MonitorContent::LineBody},
      {true, MonitorScope::Line, false, MonitorContent::LineBody},
      {true, MonitorScope::Fixture, false, MonitorContent::LineBody},
      {true, MonitorScope::Fixture, true, MonitorContent::UnitView},
      {false, MonitorScope::Line, true, MonitorContent::UnitView},
      {false, MonitorScope::Fixture, true, MonitorContent::UnitView},
      {false, MonitorScope::Line, false, MonitorContent::Empty},
      {false, MonitorScope::Fixture, false, MonitorContent::Empty},
  };
  for (const Row& row : rows)
    EXPECT_EQ(monitor_content(row.line, row.scope, row.unit), row.content)
        << row.line << " " << static_cast<int>(row.scope) << " " << row.unit;
}

TEST(MonitorPaneRules, TheBarsStates) {
  BarInputs idle;
  idle.can_send_dmx = true;
  BarState bar = bar_state(idle);
  EXPECT_TRUE(bar.pickers_enabled);
  EXPECT_TRUE(bar.start && bar.start_enabled && !bar.stop);
  EXPECT_EQ(bar.start_tooltip, "Poll this fixture and flag what changes");
  idle.scope = MonitorScope::Line;
  EXPECT_EQ(bar_state(idle).start_tooltip, "Poll every fixture on the line and flag who stops answering");
  idle.agent_watches = true;
  EXPECT_EQ(bar_state(idle).start_tooltip, "Take over the session the assistant is running");
  idle.busy = true;
  EXPECT_FALSE(bar_state(idle).start_enabled);

  BarInputs running;
  running.unit_state = running.unit_running = true;
  running.can_send_dmx = true;
  bar = bar_state(running);
  EXPECT_FALSE(bar.pickers_enabled);
  EXPECT_TRUE(bar.stop && !bar.start);
  EXPECT_EQ(bar.load, LoadButton::PutUnderLoad);
  EXPECT_TRUE(bar.load_enabled);
  EXPECT_EQ(bar.load_tooltip, "Light the fixture and watch what its sensors do, then end output");

  BarInputs held = running;
  held.dmx_held = true;
  EXPECT_FALSE(bar_state(held).load_enabled);
  EXPECT_EQ(bar_state(held).load_tooltip, "Release the levels you are holding first");
  BarInputs no_dmx = running;
  no_dmx.can_send_dmx = false;
  EXPECT_FALSE(bar_state(no_dmx).load_enabled);
  EXPECT_EQ(bar_state(no_dmx).load_tooltip, "Light the fixture and watch what its sensors do, then end output");

  BarInputs loaded = running;
  loaded.unit_loaded = true;
  loaded.busy = true;
  EXPECT_EQ(bar_state(loaded).load, LoadButton::EndLoad);
  EXPECT_FALSE(bar_state(loaded).load_enabled);
  EXPECT_TRUE(bar_state(loaded).stop) << "Stop stays while busy";

  BarInputs agent = running;
  agent.agent_watches = true;
  EXPECT_EQ(bar_state(agent).load, LoadButton::None);
  BarInputs line_scope = running;
  line_scope.scope = MonitorScope::Line;
  EXPECT_EQ(bar_state(line_scope).load, LoadButton::None);
  BarInputs line_only;
  line_only.line_running = true;
  EXPECT_TRUE(bar_state(line_only).stop);
  EXPECT_EQ(bar_state(line_only).load, LoadButton::None);
}

TEST(MonitorPaneRules, CountdownAndStatusTexts) {
  const std::pair<double, const char*> rows[] = {
      {59.6, "60s"}, {119, "119s"}, {120, "2m"}, {125, "2m05s"}, {3600, "1h00m"}, {-4, "0s"}};
  for (const auto& [left, text] : rows)
    EXPECT_EQ(load_countdown_text(200, left), QString("Under load at 200 — output ends in %1").arg(text)) << left;

  // 2024-03-28 14:02:03 UTC in en_US; the test process runs in UTC.
  const std::uint64_t at = 1'711'634'523'000;
  qputenv("TZ", "UTC");
  ::tzset();
  EXPECT_EQ(time_with_seconds(at), "2:02:03 PM");
  EXPECT_EQ(unit_status_text(48, at), "48 polls · since 2:02:03 PM");
  const auto started = std::chrono::system_clock::time_point(std::chrono::milliseconds(at));
  EXPECT_EQ(line_status_text(30, 12, std::nullopt, started), "30 rounds · 12 fixtures · since 2:02:03 PM");
  EXPECT_EQ(line_status_text(30, 12, 3, started), "30 rounds · universe 3, 12 fixtures · since 2:02:03 PM");
  // One of a kind reads in the singular.
  EXPECT_EQ(unit_status_text(1, at), "1 poll · since 2:02:03 PM");
  EXPECT_EQ(unit_status_text(0, at), "0 polls · since 2:02:03 PM");
  EXPECT_EQ(line_status_text(1, 1, std::nullopt, started), "1 round · 1 fixture · since 2:02:03 PM");
  EXPECT_EQ(line_status_text(1, 1, 3, started), "1 round · universe 3, 1 fixture · since 2:02:03 PM");
}

TEST(MonitorPaneRules, TheChartFollowsTheChosenSensorElseTheFirstWorst) {
  const std::vector<SensorRow> rows = {{1, Severity::Ok}, {2, Severity::Error}, {515, Severity::Error}, {4, Severity::Warning}};
  EXPECT_EQ(charted_sensor(rows, std::nullopt), 2) << "the first of two in error";
  EXPECT_EQ(charted_sensor(rows, 4), 4) << "chosen even when another is worse";
  EXPECT_EQ(charted_sensor(rows, 99), 2) << "a chosen sensor that went falls back";
  EXPECT_EQ(charted_sensor({}, std::nullopt), std::nullopt);
}

// The live sensors' name and trend beside a dot of 14 and values 300 wide
// together: the name ideally 170 × scale (or its longest name), the trend
// between 80 and 120 × scale, spare room to the name; short of room the
// trend gives way first, then the name down to 100 × scale, so every column
// shows before the table scrolls sideways (at the largest size the trend
// had gone behind the scroll while the name kept 340).
TEST(MonitorPaneRules, TheSensorsNameAndTrendColumnsShareTheRoom) {
  struct Row {
    int room;
    double scale;
    int names;
    SensorColumns expected;
  };
  const Row rows[] = {
      {900, 1.0, 120, {466, 120}},  // room to spare widens the name
      {604, 1.0, 120, {170, 120}},  // just the ideal trend
      {584, 1.0, 120, {170, 100}},  // the trend gives way first
      {564, 1.0, 120, {170, 80}},   // the trend at its least
      {500, 1.0, 120, {106, 80}},   // then the name gives way
      {500, 1.0, 240, {106, 80}},   // a longer name too
      {400, 1.0, 120, {100, 80}},   // both at their least: the table scrolls
      {1200, 2.0, 300, {646, 240}},
      {700, 2.0, 300, {226, 160}},  // at the largest size, every column in the pane
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.room);
    EXPECT_EQ(sensor_columns(row.room, row.scale, row.names, 300), row.expected);
  }
}

TEST(MonitorPaneRules, NormalRangeText) {
  using appmodel::monitor_test::reading;
  auto both = reading(1, "Lamp", 30, {20, 40}, true);
  both.unit = "°C";
  EXPECT_EQ(normal_text(both, client::TemperatureUnit(client::TemperatureUnit::Celsius)).text, "20–40");
  EXPECT_EQ(normal_text(both, client::TemperatureUnit(client::TemperatureUnit::Fahrenheit)).text, "68–104");
  EXPECT_EQ(normal_text(both, client::TemperatureUnit(client::TemperatureUnit::Celsius)).spoken, "20 to 40");
  auto high_only = both;
  high_only.undefined.normal_min = true;
  EXPECT_EQ(normal_text(high_only, client::TemperatureUnit(client::TemperatureUnit::Celsius)).text, "—–40");
  EXPECT_EQ(normal_text(high_only, client::TemperatureUnit(client::TemperatureUnit::Celsius)).spoken, "not defined to 40");
  const auto none = reading(1, "Fan");
  EXPECT_EQ(normal_text(none, client::TemperatureUnit()).text, "—");
  EXPECT_EQ(normal_text(none, client::TemperatureUnit()).spoken, "No normal range");
}

}  // namespace monitor_pane_rules_test
}  // namespace veltrix::ui
