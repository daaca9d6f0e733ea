// The sensor table's cells in Celsius and Fahrenheit, in US and British
// English, and its item model.

#include "veltrix/ui/report/sensor_cells.hpp"

#include <gtest/gtest.h>

#include <QtTest/QAbstractItemModelTester>

#include "report_records.hpp"
#include "veltrix/ui/report/sensor_table_model.hpp"

namespace veltrix::ui {
namespace sensor_cells_test {

using client::TemperatureUnit;
using report_test::sensor;

// Checks the text of the sensor table's cells, first through the free cell functions and then
// through the model that serves them to a view. The locales below pair a unit setting with a
// language, and tests hand one to each call, so no setting is shared between cells. Expected cells
// are built with one helper and compared whole: shown text, spoken text and the secondary mark.
// The model test at the end fills, rewrites and empties one model in that order.
const SensorLocale kCelsiusUs{TemperatureUnit::Celsius, "en-US", true};
const SensorLocale kFahrenheitUs{TemperatureUnit::Fahrenheit, "en-US", true};
// The two System locales differ in both language and flag, so together they cover Celsius and
// Fahrenheit without naming a unit.
const SensorLocale kSystemUs{TemperatureUnit::System, "en_US", true};
const SensorLocale kSystemGb{TemperatureUnit::System, "en_GB", false};

// A spoken text left empty is itself expected: a cell that gains one no longer compares equal. The
// strings go through fromUtf8 because they hold the degree sign and dashes.
CellText text(const char* shown, const char* spoken = "", bool secondary = false) {
  return {QString::fromUtf8(shown), QString::fromUtf8(spoken), secondary};
}

TEST(SensorCells, TemperaturesFollowTheSettingAndOnlyCelsiusConverts) {
  struct Case {
    const char* name;
    findings::snapshot::SensorReading reading;
    SensorLocale where;
    CellText value, normal, range;
  };
  // The bands come from the reading's unit too, not just its value: 40 °C gives 104 °F, and its
  // normal band 10–40 gives 50–104. Readings in °F, in volts or without a unit keep their numbers
  // under the Fahrenheit setting, and an empty unit still leaves the space after the number.
  const Case cases[] = {
      {"celsius", sensor(1, "Head", "°C", 40), kCelsiusUs, text("40 °C"), text("10–40", "10 to 40"),
       text("0–100", "0 to 100")},
      {"fahrenheit", sensor(1, "Head", "°C", 40), kFahrenheitUs, text("104 °F"),
       text("50–104", "50 to 104"), text("32–212", "32 to 212")},
      {"system in en_US", sensor(1, "Head", "°C", 40), kSystemUs, text("104 °F"),
       text("50–104", "50 to 104"), text("32–212", "32 to 212")},
      {"system in en_GB", sensor(1, "Head", "°C", 40), kSystemGb, text("40 °C"),
       text("10–40", "10 to 40"), text("0–100", "0 to 100")},
      {"°F stays", sensor(1, "Base", "°F", 40), kFahrenheitUs, text("40 °F"),
       text("10–40", "10 to 40"), text("0–100", "0 to 100")},
      {"volts stay", sensor(1, "Mains", "V", 230), kFahrenheitUs, text("230 V"),
       text("10–40", "10 to 40"), text("0–100", "0 to 100")},
      {"no unit", sensor(1, "Count", "", 1234.5), kFahrenheitUs, text("1,234.5 "),
       text("10–40", "10 to 40"), text("0–100", "0 to 100")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(value_cell(c.reading, c.where), c.value);
    EXPECT_EQ(band_cell(c.reading, client::normal_ends(c.reading), c.where), c.normal);
    EXPECT_EQ(band_cell(c.reading, client::range_ends(c.reading), c.where), c.range);
  }
}

// One decimal throughout would turn 0.04 into 0.0, so small values keep their significant digits,
// while 12.345 is cut to 12.3. Zero shows no decimals.
TEST(SensorCells, NumbersUseSignificantDigitsBelowOneAndOneDecimalAbove) {
  for (auto [value, shown] :
       {std::pair{0.04, "0.04 V"}, {12.345, "12.3 V"}, {1234.5, "1,234.5 V"}, {0.0, "0 V"}})
    EXPECT_EQ(value_cell(sensor(1, "x", "V", value), kCelsiusUs).text, QString::fromUtf8(shown));
}

TEST(SensorCells, SpanEnds) {
  const SensorLocale& w = kCelsiusUs;
  // With both ends missing the cell is a single dash, not a dash on each side of the separator.
  EXPECT_EQ(span_text({}, "V", w), text("—", "Not defined"));
  // Zero is a real end here; only an empty optional counts as not defined.
  EXPECT_EQ(span_text({0.0, std::nullopt}, "V", w), text("0–—", "0 to not defined"));
  EXPECT_EQ(span_text({std::nullopt, 5.0}, "V", w), text("—–5", "not defined to 5"));
  EXPECT_EQ(span_text({20.0, 30.0}, "°C", kFahrenheitUs), text("68–86", "68 to 86"));
}

TEST(SensorCells, UndefinedNormalMaximumAndUnreadableDefinition) {
  auto open = sensor(1, "Fan", "V", 12);
  // The maximum holds a number, but the undefined flag below wins, so that number must not reach
  // the cell.
  open.normal = {0, 32767};
  open.undefined.normal_max = true;
  EXPECT_EQ(band_cell(open, client::normal_ends(open), kCelsiusUs),
            text("0–—", "0 to not defined"));

  auto unreadable = sensor(2, "Head", "°C", 40);
  // The value cell shows this raw count instead of 40 °C once the definition can't be read.
  unreadable.raw = 1234;
  // Both seen ends are set on purpose: the seen cell must still give the dash, so the unreadable
  // definition outranks them.
  unreadable.lowest = 10;
  unreadable.highest = 50;
  unreadable.notes = {report_test::finding(findings::assess::Severity::Warning,
                                           "sensor-definition-limits", "limits run backwards")};
  EXPECT_EQ(value_cell(unreadable, kCelsiusUs), text("1234 raw"));
  const CellText dash = text("—", "Definition unreadable", true);
  EXPECT_EQ(band_cell(unreadable, client::normal_ends(unreadable), kCelsiusUs), dash);
  EXPECT_EQ(band_cell(unreadable, client::range_ends(unreadable), kCelsiusUs), dash);
  EXPECT_EQ(seen_cell(unreadable, kCelsiusUs), dash);
}

TEST(SensorCells, SeenNeedsBothEnds) {
  auto r = sensor(1, "Head", "°C", 40);
  EXPECT_EQ(seen_cell(r, kCelsiusUs), text("—", "Not reported", true));
  // One end alone still reads as not reported; the span appears only after the highest is set too.
  r.lowest = 20;
  EXPECT_EQ(seen_cell(r, kCelsiusUs), text("—", "Not reported", true));
  r.highest = 60;
  EXPECT_EQ(seen_cell(r, kCelsiusUs), text("20–60"));
  // Seen ends convert like the value does: 20 and 60 °C become 68 and 140. Unlike the bands, this
  // cell carries no spoken text.
  EXPECT_EQ(seen_cell(r, kFahrenheitUs), text("68–140"));
}

TEST(SensorTableModel, RowsCellsAndRolesFollowTheReadingsAndTheSetting) {
  SensorTableModel model;
  // Attached while the model is still empty, so the tester also follows the changes made by each
  // later set_readings, and a broken model rule aborts the run.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  auto hot = sensor(7, "Head", "°C", 40);
  hot.severity = findings::assess::Severity::Error;
  model.set_readings({hot, sensor(8, "Mains", "V", 230)}, kCelsiusUs);
  ASSERT_EQ(model.rowCount(), 2);
  ASSERT_EQ(model.columnCount(), SensorTableModel::ColumnCount);
  // The status column has no visible heading, so its name is given only through the accessible
  // role.
  EXPECT_EQ(model.headerData(SensorTableModel::Status, Qt::Horizontal, Qt::DisplayRole).toString(),
            QString());
  EXPECT_EQ(
      model.headerData(SensorTableModel::Status, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
      QStringLiteral("Status"));
  EXPECT_EQ(model.headerData(SensorTableModel::Seen, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("Seen"));
  EXPECT_EQ(model.index(0, SensorTableModel::Status).data(Qt::AccessibleTextRole).toString(),
            QStringLiteral("Error"));
  EXPECT_FALSE(model.index(0, SensorTableModel::Status).data(Qt::DecorationRole).isNull());
  EXPECT_EQ(model.index(0, SensorTableModel::Value).data().toString(), QStringLiteral("40 °C"));
  EXPECT_EQ(model.index(0, SensorTableModel::Normal).data(Qt::AccessibleTextRole).toString(),
            QStringLiteral("10 to 40"));
  EXPECT_EQ(model.index(0, SensorTableModel::Seen).data().toString(), QStringLiteral("—"));
  // Only secondary cells, such as this unreported span, get their own text colour; the value cell
  // returns nothing and leaves the colour to the view.
  EXPECT_TRUE(model.index(0, SensorTableModel::Seen).data(Qt::ForegroundRole).isValid());
  EXPECT_FALSE(model.index(0, SensorTableModel::Value).data(Qt::ForegroundRole).isValid());
  EXPECT_EQ(model.index(1, SensorTableModel::Type).data().toString(), QStringLiteral("Voltage"));
  // The setting changes: every row is written again.
  model.set_readings(model.readings(), kFahrenheitUs);
  EXPECT_EQ(model.index(0, SensorTableModel::Value).data().toString(), QStringLiteral("104 °F"));
  EXPECT_EQ(model.index(1, SensorTableModel::Value).data().toString(), QStringLiteral("230 V"));
  // Going from two rows to none is a change the attached tester sees as well.
  model.set_readings({}, kFahrenheitUs);
  EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace sensor_cells_test
}  // namespace veltrix::ui
