#pragma once
// The monitor pane's rules, each a pure function of what the pane reads:
// what its body shows (the line, this unit, or an empty state), the controls
// bar's state (which run buttons, what is enabled, the tooltips), the status
// and countdown texts, which sensor the chart follows, and a sensor's normal
// range as text.

#include <QtCore/QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/findings/snapshot/sensor_reading.hpp"

namespace veltrix::ui {

enum class MonitorScope { Fixture, Line };
QString scope_title(MonitorScope scope);

enum class MonitorContent { LineBody, UnitView, Empty };
MonitorContent monitor_content(bool line_present, MonitorScope scope, bool unit_state_present);

enum class LoadButton { None, PutUnderLoad, EndLoad };

struct BarInputs {
  bool unit_state = false;     // this unit's own session record is held
  bool unit_running = false;   // and it polls
  bool unit_loaded = false;    // and a load run holds the unit
  bool line_running = false;   // a whole-line session polls
  MonitorScope scope = MonitorScope::Fixture;
  bool agent_watches = false;  // the assistant watches this unit
  bool busy = false;
  bool can_send_dmx = false;
  bool dmx_held = false;

  bool any_running() const { return (unit_state && unit_running) || line_running; }
};

struct BarState {
  bool pickers_enabled = true;
  bool stop = false;
  bool start = false;
  bool start_enabled = false;
  QString start_tooltip;
  LoadButton load = LoadButton::None;
  bool load_enabled = false;
  QString load_tooltip;

  friend bool operator==(const BarState&, const BarState&) = default;
};

BarState bar_state(const BarInputs& in);

// "Under load at 200 — output ends in 2m05s": the seconds left rounded as
// the elapsed format does, never below 0, without its plus sign.
QString load_countdown_text(int level, double seconds_left);
// "48 polls · since 14:02:03".
QString unit_status_text(int polls, std::uint64_t since_ms);
// "30 rounds · 12 fixtures · since …", with "universe 3, " before the count on a rig.
QString line_status_text(int polls, int units, std::optional<std::uint16_t> universe,
                         std::chrono::system_clock::time_point started_at);
// A time of day with seconds in the user's locale.
QString time_with_seconds(std::uint64_t unix_ms);

// The sensor the chart follows: the chosen one while it is listed, else the
// first of the worst (none without rows).
struct SensorRow {
  std::int64_t id = 0;
  findings::assess::Severity severity = findings::assess::Severity::Ok;
};
std::optional<std::int64_t> charted_sensor(const std::vector<SensorRow>& rows, std::optional<std::int64_t> chosen);

// The live sensors' name and trend columns in `room` (the table's inside
// width) at text scale `scale`, beside the status dot's column (`dot`) and the value
// columns (`values` together, each as wide as its content): the name
// ideally 170 × scale or its longest name (`names`), the trend at least 80
// and ideally 120 × scale. Room beyond those widens the name; with less, the
// trend gives way down to its least, then the name down to 100 × scale (its
// long names end in "…"), and only then does the table scroll sideways.
struct SensorColumns {
  int name = 0;
  int trend = 0;

  friend bool operator==(const SensorColumns&, const SensorColumns&) = default;
};
inline constexpr int kSensorDotColumn = 14;
SensorColumns sensor_columns(int room, double scale, int names, int values, int dot = kSensorDotColumn);

// "20–40" (converted, in the user's locale; a missing end as "—"), with the
// screen reader's "20 to 40"; "—" / "No normal range" with neither end.
struct NormalText {
  QString text;
  QString spoken;
};
NormalText normal_text(const findings::snapshot::SensorReading& reading, client::TemperatureUnit temperature);

}  // namespace veltrix::ui
