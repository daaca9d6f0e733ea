// The sensor table's cells.

#include "veltrix/ui/report/sensor_cells.hpp"

#include <QtCore/QCoreApplication>

#include "report_text.hpp"
#include "user_locale.hpp"
#include "veltrix/client/format/format.hpp"

namespace veltrix::ui {
namespace {

using report_text::tr;

using client::TemperatureUnit;

// Formats sensor readings and their limits into cell texts, with spoken wording where dashes alone
// would say little. Numbers go through one helper that applies the resolved temperature unit and
// the locale, so the number cells agree. Readings whose definition is unreadable are caught first,
// because their values cannot be given a meaning.
const QString kSensorDash = QStringLiteral("—");
const QString kEnDash = QStringLiteral("–");

QString number(double value, std::string_view unit, const SensorLocale& where) {
  return QString::fromStdString(
      client::Format::number(value, unit, where.resolved(), where.locale));
}

CellText unreadable() {
  return {kSensorDash, tr("Definition unreadable"), true};
}

}  // namespace

// Reads the user's locale and the system's Fahrenheit preference at the time of the call; a later
// change needs a new SensorLocale.
SensorLocale SensorLocale::user(TemperatureUnit temperature) {
  return {temperature, user_locale_tag(), client::system_locale().fahrenheit};
}

TemperatureUnit SensorLocale::resolved() const {
  return temperature.is_fahrenheit(system_fahrenheit) ? TemperatureUnit::Fahrenheit
                                                      : TemperatureUnit::Celsius;
}

CellText span_text(const client::LimitEnds& ends, std::string_view unit,
                   const SensorLocale& where) {
  // Tests whether the ends are present, not their values, so a limit of 0 is still shown as a
  // number.
  if (!ends.low && !ends.high) return {kSensorDash, tr("Not defined")};
  auto shown = [&](const std::optional<double>& end) {
    return end ? number(*end, unit, where) : kSensorDash;
  };
  auto spoken = [&](const std::optional<double>& end) {
    return end ? number(*end, unit, where) : tr("not defined");
  };
  // With only a high end of 80, the cell shows an em dash, an en dash and the formatted 80, and is
  // spoken as "not defined to" that number.
  return {shown(ends.low) + kEnDash + shown(ends.high),
          tr("%1 to %2").arg(spoken(ends.low), spoken(ends.high))};
}

CellText value_cell(const findings::snapshot::SensorReading& reading,
                    const SensorLocale& where) {
  // Shows the raw count without a unit; a raw value of 512 reads "512 raw".
  if (client::definition_unreadable(reading)) return {tr("%1 raw").arg(reading.raw)};
  return {QString::fromStdString(
      client::Format::reading(reading.value, reading.unit, where.resolved(), where.locale))};
}

CellText band_cell(const findings::snapshot::SensorReading& reading,
                   const client::LimitEnds& ends, const SensorLocale& where) {
  if (client::definition_unreadable(reading)) return unreadable();
  return span_text(ends, reading.unit, where);
}

CellText seen_cell(const findings::snapshot::SensorReading& reading, const SensorLocale& where) {
  if (client::definition_unreadable(reading)) return unreadable();
  // A range needs both ends, so one alone is dropped, unlike in span_text.
  if (!reading.lowest || !reading.highest) return {kSensorDash, tr("Not reported"), true};
  return {number(*reading.lowest, reading.unit, where) + kEnDash +
          number(*reading.highest, reading.unit, where)};
}

}  // namespace veltrix::ui
