/*
 * Decides what the monitor pane shows and words its texts, without touching a widget. The pane
 * gathers the sessions' state into plain inputs, and these functions return the page to show, the
 * state of the buttons, column widths, status lines and the sensor to chart. They keep no session
 * state between calls, so the pane can ask again on each refresh. Results still depend on the
 * current locale and the local time zone wherever a time or a normal range is worded.
 */
#include "veltrix/ui/monitor/monitor_rules.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <algorithm>
#include <cmath>

#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/client/format/format.hpp"
#include "veltrix/client/records/sensor_reading.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/view_time.hpp"

namespace veltrix::ui {

namespace {
QString monitor_rules_tr(const char* text) {
  return QCoreApplication::translate("MonitorView", text);
}
}  // namespace

QString scope_title(MonitorScope scope) {
  return scope == MonitorScope::Line ? monitor_rules_tr("Whole line")
                                     : monitor_rules_tr("This fixture");
}

// A line session fills the pane when the line is in scope, and also in fixture scope when the
// fixture has no session to show. Line scope without a line session falls back to the fixture's
// view if there is one.
MonitorContent monitor_content(bool line_present, MonitorScope scope, bool unit_state_present) {
  if (line_present && (scope == MonitorScope::Line || !unit_state_present)) return MonitorContent::LineBody;
  if (unit_state_present) return MonitorContent::UnitView;
  return MonitorContent::Empty;
}

// Sets either the start fields or the stop and load fields, by whether anything runs; fields not
// set keep the defaults of BarState.
BarState bar_state(const BarInputs& in) {
  BarState bar;
  const bool running = in.any_running();
  bar.pickers_enabled = !running;
  if (!running) {
    bar.start = true;
    bar.start_enabled = !in.busy;
    // The assistant's session is asked about first, so its text wins in both scopes.
    bar.start_tooltip =
        in.agent_watches ? monitor_rules_tr("Take over the session the assistant is running")
        : in.scope == MonitorScope::Line
            ? monitor_rules_tr("Poll every fixture on the line and flag who stops answering")
            : monitor_rules_tr("Poll this fixture and flag what changes");
    return bar;
  }
  bar.stop = true;
  // The load button needs the fixture's own running session in fixture scope, with no assistant
  // watching. In other cases `load` keeps its default.
  if (in.unit_state && in.unit_running && in.scope == MonitorScope::Fixture && !in.agent_watches) {
    if (in.unit_loaded) {
      bar.load = LoadButton::EndLoad;
      // Ending a load waits only for `busy`. Held levels or lost output do not disable it, unlike
      // starting one.
      bar.load_enabled = !in.busy;
      bar.load_tooltip = monitor_rules_tr(
          "Bring output down now; the monitor keeps going, so the cool-down shows");
    } else {
      bar.load = LoadButton::PutUnderLoad;
      bar.load_enabled = in.can_send_dmx && !in.dmx_held && !in.busy;
      bar.load_tooltip =
          in.dmx_held ? monitor_rules_tr("Release the levels you are holding first")
                      : monitor_rules_tr(
                            "Light the fixture and watch what its sensors do, then end output");
    }
  }
  return bar;
}

// Works in three steps as room shrinks. At a text ratio of 1, with 20 for the dot, 200 for values
// and names up to 150, room 600 gives 260 and 120, room 490 gives 170 and 100, and room 420 gives
// 120 and 80. At 380 the least widths, 100 and 80, add up to 400 and overrun the room.
SensorColumns sensor_columns(int room, double scale, int names, int values, int dot) {
  const int name = std::max(static_cast<int>(std::lround(170 * text_ratio(scale))), names);
  const int least_name = std::min(name, static_cast<int>(std::lround(100 * text_ratio(scale))));
  const int least_trend = static_cast<int>(std::lround(80 * text_ratio(scale)));
  const int ideal_trend = static_cast<int>(std::lround(120 * text_ratio(scale)));
  const int left = room - dot - values - name;
  // Room beyond the ideal trend goes to the name, so the columns fill the width exactly.
  if (left >= ideal_trend) return {name + left - ideal_trend, ideal_trend};
  if (left >= least_trend) return {name, left};
  // Short of room: the name gives way to its least (its longest names end
  // in "…") before the trend goes behind a sideways scroll.
  return {std::max(least_name, room - dot - values - least_trend), least_trend};
}

QString load_countdown_text(int level, double seconds_left) {
  // A deadline already passed counts as 0.
  QString remaining = QString::fromStdString(client::Format::elapsed(seconds_left > 0 ? seconds_left : 0));
  // A plus sign would read wrongly on time that is left, so it is taken out.
  remaining.remove(QLatin1Char('+'));
  return monitor_rules_tr("Under load at %1 — output ends in %2").arg(level).arg(remaining);
}

QString time_with_seconds(std::uint64_t unix_ms) {
  const QDateTime at = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(unix_ms)).toLocalTime();
  // The locale's long time has its seconds; its time zone is left out.
  const QLocale locale = moment_locale();
  QString format = locale.timeFormat(QLocale::LongFormat);
  // (The pattern is compiled once: the status line asks on every poll.)
  static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
  // Removes a run of the letter t standing as its own word, with the blanks around it: "HH:mm:ss
  // tttt" becomes "HH:mm:ss".
  format.remove(zone);
  return locale.toString(at.time(), format.trimmed());
}

QString unit_status_text(int polls, std::uint64_t since_ms) {
  const QString counted =
      inflected(polls, monitor_rules_tr("%1 poll"), monitor_rules_tr("%1 polls")).arg(polls);
  return monitor_rules_tr("%1 · since %2").arg(counted, time_with_seconds(since_ms));
}

QString line_status_text(int polls, int units, std::optional<std::uint16_t> universe,
                         std::chrono::system_clock::time_point started_at) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(started_at.time_since_epoch()).count();
  // A start before 1970 is negative and would wrap to a huge unsigned number, so it counts as 0.
  const QString since = time_with_seconds(static_cast<std::uint64_t>(ms < 0 ? 0 : ms));
  const QString rounds =
      inflected(polls, monitor_rules_tr("%1 round"), monitor_rules_tr("%1 rounds")).arg(polls);
  const QString fixtures =
      inflected(units, monitor_rules_tr("%1 fixture"), monitor_rules_tr("%1 fixtures")).arg(units);
  // Tests whether a universe is given, not its value, so universe 0 is still named.
  if (universe)
    return monitor_rules_tr("%1 · universe %2, %3 · since %4")
        .arg(rounds, QString::number(*universe), fixtures, since);
  return monitor_rules_tr("%1 · %2 · since %3").arg(rounds, fixtures, since);
}

// Keeps the chosen sensor while it is still among the rows. Otherwise it falls back to the most
// severe, or to nothing when there are no rows.
std::optional<std::int64_t> charted_sensor(const std::vector<SensorRow>& rows, std::optional<std::int64_t> chosen) {
  if (chosen) {
    for (const SensorRow& row : rows)
      if (row.id == *chosen) return row.id;
  }
  if (rows.empty()) return std::nullopt;
  const SensorRow* worst = &rows.front();
  // Strictly greater, so the earliest row wins a tie and the chart does not jump between equals.
  for (const SensorRow& row : rows)
    if (row.severity > worst->severity) worst = &row;
  return worst->id;
}

NormalText normal_text(const findings::snapshot::SensorReading& reading, client::TemperatureUnit temperature) {
  const client::LimitEnds ends = client::normal_ends(reading);
  const QString dash(QChar(0x2014));
  if (!ends.low && !ends.high) return {dash, monitor_rules_tr("No normal range")};
  const std::string locale = current_locale_tag();
  auto end = [&](const std::optional<double>& value) {
    return value ? QString::fromStdString(client::Format::number(temperature.value(*value, reading.unit), locale))
                 : QString();
  };
  // An empty string marks a missing end from here on. With only a low end of 10, the short text is
  // "10–—" and the worded one "10 to not defined".
  const QString low = end(ends.low);
  const QString high = end(ends.high);
  return {(low.isEmpty() ? dash : low) + QChar(0x2013) + (high.isEmpty() ? dash : high),
          monitor_rules_tr("%1 to %2")
              .arg(low.isEmpty() ? monitor_rules_tr("not defined") : low,
                   high.isEmpty() ? monitor_rules_tr("not defined") : high)};
}

}  // namespace veltrix::ui
