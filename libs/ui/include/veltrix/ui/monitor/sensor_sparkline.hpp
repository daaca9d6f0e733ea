#pragma once
// SensorSparkline: the small trend line of one sensor in a table cell, with
// no axes: the normal range as a faint green band, then the readings thinned
// to about 120 points, one polyline per unbroken stretch, 1.5 wide, in the
// severity's mark colour (the accent when ok). The value range is fitted to
// the readings (so small movements show) and the whole is clipped to its
// cell. Values pass through the chosen temperature unit. A screen reader
// reads "Trend: " and the spoken trend.
//
//   SparklineInputs in{trend, client::normal_band(reading), reading.unit, severity, temperature};
//   paint_sparkline(painter, cell, in, option.palette);   // in a delegate
//   auto* line = new SensorSparkline(parent); line->set_inputs(in);

#include <QtWidgets/QWidget>
#include <string>
#include <vector>

#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/client/trends/sensor_trend.hpp"
#include "veltrix/findings/assess/severity.hpp"

class QPainter;

namespace veltrix::ui {

struct SparklineInputs {
  client::SensorTrend trend;
  std::vector<double> normal;  // low and high; any other length: no band
  std::string unit;            // as the engine writes it ("°C")
  findings::assess::Severity severity = findings::assess::Severity::Ok;
  client::TemperatureUnit temperature;

  friend bool operator==(const SparklineInputs&, const SparklineInputs&) = default;
};

// The points drawn: the trend thinned to 120, values converted.
std::vector<client::SensorTrend::Point> sparkline_points(const SparklineInputs& in);
// The value range drawn (converted): fitted to the whole trend.
client::SensorTrend::Domain sparkline_values(const SparklineInputs& in);
// The time range drawn: 0 to the larger of 1 and the last drawn point's.
double sparkline_end_seconds(const std::vector<client::SensorTrend::Point>& drawn);
// "Trend: " and the spoken trend.
QString sparkline_label(const SparklineInputs& in);

void paint_sparkline(QPainter& painter, const QRectF& cell, const SparklineInputs& in,
                     const QPalette& palette);

class SensorSparkline final : public QWidget {
  Q_OBJECT

 public:
  explicit SensorSparkline(QWidget* parent = nullptr);
  void set_inputs(SparklineInputs inputs);
  const SparklineInputs& inputs() const { return inputs_; }
  QSize sizeHint() const override { return {70, 16}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SparklineInputs inputs_;
};

}  // namespace veltrix::ui
