// The load report section on scripted reports: the time line counted from
// the presenter's reference, the warning only when output was not ended,
// the movements table's height and cells in both temperature units, the
// status messages that appeared, and problems before notes.

#include "veltrix/ui/monitor/load_report_section.hpp"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QTableView>

namespace veltrix::ui {
namespace load_report_section_test {

using client::TemperatureUnit;
using tasks::load::LoadReport;
using tasks::load::SensorMovement;
using text::Sentence;

// Only the third argument reaches the expected lines below; the "test" given first must not show
// in them.
Sentence said(const std::string& text) {
  return Sentence("test", {}, text);
}

// `moved` is the caller's word and is not worked out from `before` and `after`, so a test can give
// a sensor that differs yet counts as unmoved. Readings are in °C whatever unit the section shows.
SensorMovement sensor(std::uint16_t sub_device, const std::string& name, double before, double after, bool moved) {
  SensorMovement m;
  m.sub_device = sub_device;
  m.name = name;
  m.unit = "°C";
  m.before = before;
  m.after = after;
  m.moved = moved;
  return m;
}

// Leaves `output_ended` at its default, which the first test relies on for showing no warning.
// Board goes from 20 to 25 with `moved` false, so its change cell must follow the flag and not the
// difference.
LoadReport finished() {
  LoadReport r;
  r.level = 255;
  r.started_ms = 10'000;
  r.ended_ms = 40'000;
  r.summary = said("Two sensors rose.");
  r.movements = {sensor(0, "Lamp", 20, 30, true), sensor(2, "Board", 20, 25, false)};
  return r;
}

// An index outside the table gives an invalid QVariant, so a missing cell reads as an empty
// string.
QString cell(const QTableView* table, int row, int column, int role = Qt::DisplayRole) {
  return table->model()->index(row, column).data(role).toString();
}

// A reading converts with the offset, 20 °C to 68 °F, but a change only by the factor: 10 × 9/5 =
// 18, not 50.
TEST(LoadReportSectionView, TimesCellsAndUnits) {
  for (const auto& [temperature, before, after, change] :
       std::vector<std::tuple<TemperatureUnit, QString, QString, QString>>{
           {TemperatureUnit::Celsius, "20", "30 °C", "+10"}, {TemperatureUnit::Fahrenheit, "68", "86 °F", "+18"}}) {
    // With the reference at 12'000 ms, the end at 40'000 ms reads +28s.
    LoadReportSection section(finished(), 12'000, temperature);
    // The run began before the reference: its start reads +0s.
    EXPECT_EQ(section.time_line()->text(), QStringLiteral("+0s – +28s at 255"));
    EXPECT_FALSE(section.not_ended());
    const QTableView* table = section.movements();
    // Two rows of 28 over a fixed 36, which is what stays when there are no rows.
    EXPECT_EQ(table->height(), 28 * 2 + 36);
    EXPECT_EQ(cell(table, 0, 1), QStringLiteral("Lamp"));
    EXPECT_EQ(cell(table, 0, 2), before);
    EXPECT_EQ(cell(table, 0, 3), after);
    EXPECT_EQ(cell(table, 0, 4), change);
    // Sub-device 2 is put before the name; sub-device 0 above shows the name alone.
    EXPECT_EQ(cell(table, 1, 1), QStringLiteral("#2 Board"));
    EXPECT_EQ(cell(table, 1, 4), QStringLiteral("—"));
    EXPECT_EQ(cell(table, 1, 4, Qt::AccessibleTextRole), QStringLiteral("No change"));
    EXPECT_TRUE(section.status_lines().isEmpty());
    EXPECT_TRUE(section.closing_lines().isEmpty());
  }
}

TEST(LoadReportSectionView, WarningStatusAndClosingLines) {
  LoadReport r = finished();
  r.movements.clear();
  r.output_ended = false;
  findings::snapshot::StatusEntry hot;
  hot.severity = findings::assess::Severity::Warning;
  hot.name = "STS_OVERTEMP";
  hot.text = "Lamp is hot";
  r.status_appeared = {hot};
  r.notes = {said("a note")};
  // Set after the notes but expected before them: the section decides the order, and keeps the
  // problems in the order given.
  r.problems = {said("a problem"), said("another problem")};
  LoadReportSection section(r, 0, TemperatureUnit::Celsius);
  ASSERT_TRUE(section.not_ended());
  EXPECT_EQ(section.movements()->height(), 36);
  EXPECT_EQ(section.status_lines(), QStringList{"STS_OVERTEMP: Lamp is hot"});
  EXPECT_EQ(section.closing_lines(), (QStringList{"a problem", "another problem", "a note"}));
}

}  // namespace load_report_section_test
}  // namespace veltrix::ui
