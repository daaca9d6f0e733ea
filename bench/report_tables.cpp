// One paint of the report's sensor table, offscreen: a moving head's five
// sensors in a table as wide as a laptop's report, drawn as the report draws
// it (each cell's line laid out once and kept) and, beside it, as the style
// draws every cell (its text shaped at every paint). The report's page is
// painted whole several times as a unit's report comes in; its tables are
// painted with it each time.

#include <benchmark/benchmark.h>

#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <optional>
#include <utility>
#include <vector>

#include "views_bench_main.hpp"
#include "veltrix/findings/snapshot/sensor_reading.hpp"
#include "veltrix/ui/report/sensor_cells.hpp"
#include "veltrix/ui/report/sensor_table.hpp"

namespace {

std::vector<veltrix::findings::snapshot::SensorReading> head_sensors() {
  struct Row {
    const char* name;
    const char* kind;
    const char* unit;
    double value;
    std::pair<double, double> normal, range;
    std::optional<double> lowest, highest;
  };
  const Row rows[] = {
      {"Head temperature", "temperature", "°C", 64, {0, 70}, {-10, 90}, 62, 64},
      {"LED board temperature", "temperature", "°C", 63, {0, 75}, {-10, 95}, 63, 63},
      {"Base PCB temperature", "temperature", "°C", 44, {0, 65}, {-10, 85}, 44, 44},
      {"Head fan speed", "angular velocity", "rpm", 2150, {1200, 3600}, {0, 4000}, 1400, 2150},
      {"Input voltage", "voltage", "Vrms", 118, {100, 240}, {90, 264}, std::nullopt, std::nullopt},
  };
  std::vector<veltrix::findings::snapshot::SensorReading> readings;
  std::uint8_t number = 0;
  for (const Row& row : rows) {
    veltrix::findings::snapshot::SensorReading reading;
    reading.number = number++;
    reading.name = row.name;
    reading.kind = row.kind;
    reading.unit = row.unit;
    reading.value = row.value;
    reading.normal = row.normal;
    reading.range = row.range;
    reading.lowest = row.lowest;
    reading.highest = row.highest;
    readings.push_back(reading);
  }
  return readings;
}

void paint_sensor_table(benchmark::State& state, bool as_the_style_draws) {
  veltrix::ui::SensorTable table([](const QString&) {});
  table.resize(760, 200);
  table.show();
  table.set_readings(head_sensors(), veltrix::ui::SensorLocale::user(veltrix::client::TemperatureUnit::Celsius));
  QApplication::processEvents();
  QTableView* rows = table.table();
  if (as_the_style_draws) rows->setItemDelegate(new QStyledItemDelegate(rows));
  QPixmap canvas(rows->viewport()->size());
  for (auto _ : state) {
    rows->viewport()->render(&canvas);
    benchmark::DoNotOptimize(canvas.cacheKey());
  }
}

void ReportSensorTablePaint(benchmark::State& state) { paint_sensor_table(state, false); }
BENCHMARK(ReportSensorTablePaint)->Unit(benchmark::kMicrosecond);

void StyleSensorTablePaint(benchmark::State& state) { paint_sensor_table(state, true); }
BENCHMARK(StyleSensorTablePaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return run_view_benchmarks(argc, argv); }
