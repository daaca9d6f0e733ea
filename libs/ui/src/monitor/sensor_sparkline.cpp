/*
 * Draws a sensor's readings as a small line without axes, over a faint band for the normal range.
 * The free functions turn the inputs into points, a value range and an end time, all in the unit
 * shown, and paint_sparkline maps these onto any rectangle of any painter. The widget only keeps
 * the latest inputs and paints them over its whole area, so nothing computed is held between
 * repaints.
 */
#include "veltrix/ui/monitor/sensor_sparkline.hpp"

#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <algorithm>

#include "veltrix/ui/monitor/spoken_trend.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {

using client::SensorTrend;

namespace {

constexpr std::int64_t kDrawnPoints = 120;

QColor line_colour(findings::assess::Severity severity, const QPalette& palette) {
  switch (severity) {
    case findings::assess::Severity::Error:
      return severity_colour(SeverityColour::FaultMark, palette);
    case findings::assess::Severity::Warning:
      return severity_colour(SeverityColour::CautionMark, palette);
    default:
      return palette.color(QPalette::Highlight);
  }
}

}  // namespace

std::vector<SensorTrend::Point> sparkline_points(const SparklineInputs& in) {
  std::vector<SensorTrend::Point> drawn = in.trend.thinned(kDrawnPoints).points();
  // Converted after thinning, so only the points to be drawn pay for it.
  for (auto& point : drawn) point.value = in.temperature.value(point.value, in.unit);
  return drawn;
}

SensorTrend::Domain sparkline_values(const SparklineInputs& in) {
  const SensorTrend::Domain domain = in.trend.fitted_domain(in.normal);
  double low = in.temperature.value(domain.low, in.unit);
  double high = in.temperature.value(domain.high, in.unit);
  // Keeps low first even if the conversion turns the order round; the painting subtracts low and
  // divides by the difference.
  if (high < low) std::swap(low, high);
  return {low, high};
}

double sparkline_end_seconds(const std::vector<SensorTrend::Point>& drawn) {
  // At least one second, because the painting divides by it: a lone reading at 0 s lands on the
  // left edge.
  return drawn.empty() ? 1.0 : std::max(1.0, drawn.back().seconds);
}

QString sparkline_label(const SparklineInputs& in) {
  return QCoreApplication::translate("Trend", "Trend: %1")
      .arg(spoken_trend(in.trend, in.unit, in.temperature));
}

void paint_sparkline(QPainter& painter, const QRectF& cell, const SparklineInputs& in,
                     const QPalette& palette) {
  painter.save();
  painter.setClipRect(cell);
  painter.setRenderHint(QPainter::Antialiasing);
  const auto drawn = sparkline_points(in);
  const auto values = sparkline_values(in);
  const double end = sparkline_end_seconds(drawn);
  // A flat range would divide by zero; with 1.0 instead, a value equal to low sits on the bottom
  // edge.
  const double span = values.high > values.low ? values.high - values.low : 1.0;
  auto x = [&](double seconds) { return cell.left() + seconds / end * cell.width(); };
  // Painter y grows downwards, hence the subtraction: with values from 20 to 30 in a cell 40 high,
  // 25 lies 20 above the bottom.
  auto y = [&](double value) { return cell.bottom() - (value - values.low) / span * cell.height(); };

  // The band needs both edges; with any other count it is left out.
  if (in.normal.size() == 2) {
    const double low = in.temperature.value(in.normal[0], in.unit);
    const double high = in.temperature.value(in.normal[1], in.unit);
    QColor green = system_green(palette);
    green.setAlphaF(0.12F);
    painter.fillRect(QRectF(QPointF(cell.left(), y(std::max(low, high))),
                            QPointF(cell.right(), y(std::min(low, high))))
                         .normalized(),
                     green);
  }
  QPen pen(line_colour(in.severity, palette), 1.5);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // One path per run of equal segment numbers, so gaps stay open: segments 0, 0, 1, 2, 2 give a
  // line, a dot and a line.
  for (std::size_t i = 0; i < drawn.size();) {
    std::size_t j = i;
    QPainterPath path(QPointF(x(drawn[i].seconds), y(drawn[i].value)));
    while (j + 1 < drawn.size() && drawn[j + 1].segment == drawn[i].segment) {
      ++j;
      path.lineTo(x(drawn[j].seconds), y(drawn[j].value));
    }
    // A path holding only its starting point strokes nothing, so a lone reading is drawn as a dot
    // by the round-capped pen.
    if (j == i)
      painter.drawPoint(path.currentPosition());
    else
      painter.drawPath(path);
    i = j + 1;
  }
  painter.restore();
}

SensorSparkline::SensorSparkline(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SensorSparkline::set_inputs(SparklineInputs inputs) {
  inputs_ = std::move(inputs);
  // Reads the stored member, as the parameter has just been moved from.
  setAccessibleName(sparkline_label(inputs_));
  update();
}

void SensorSparkline::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint_sparkline(painter, QRectF(rect()), inputs_, palette());
}

}  // namespace veltrix::ui
