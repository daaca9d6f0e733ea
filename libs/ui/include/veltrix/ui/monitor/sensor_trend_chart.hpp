#pragma once
// SensorTrendChart: the large chart of one sensor over a monitoring session,
// drawn with Qt Charts: the normal range as a green band, each load run as an
// orange band marked "Under load", each event as a vertical rule (solid and
// strong for a severity change of this sensor, faint and dashed otherwise),
// the readings (thinned to about 600) as one line per unbroken stretch, and
// the newest reading as a dot in the sensor's severity colour. The title row
// (name, unit shown, the band's legend) sits above the chart. Time runs from
// 0 to at least 10 s; values are in the chosen temperature unit.
// A poll that only moves the readings on (the same marks, bands and
// stretches) moves the drawn chart's points and axes in place; building a
// chart anew is what costs.

#include <QtWidgets/QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/client/trends/sensor_trend.hpp"
#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/tasks/poll/event.hpp"

class QAreaSeries;
class QCategoryAxis;
class QChartView;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QScatterSeries;
class QLabel;
class QStackedWidget;

namespace veltrix::ui {

struct TrendMark {
  double seconds = 0;  // since the session started, never below 0
  findings::assess::Severity severity = findings::assess::Severity::Ok;
  bool own = false;  // a severity change of the charted sensor

  friend bool operator==(const TrendMark&, const TrendMark&) = default;

  // One mark per event, in order.
  static std::vector<TrendMark> from(const std::vector<tasks::poll::Event>& events,
                                     std::uint64_t started_ms, std::uint16_t sub_device, std::uint8_t number);
};

struct TrendChartInputs {
  QString name;
  client::SensorTrend trend;
  std::vector<double> normal;
  std::string unit;
  findings::assess::Severity severity = findings::assess::Severity::Ok;
  std::vector<TrendMark> marks;
  std::vector<std::pair<double, double>> bands;  // load runs, seconds since the start
  double end_seconds = 0;                        // to the newest poll
  client::TemperatureUnit temperature;

  friend bool operator==(const TrendChartInputs&, const TrendChartInputs&) = default;
};

// The time axis's end: the largest of 10 s, the newest poll and the last drawn point.
double trend_time_end(double end_seconds, const std::vector<client::SensorTrend::Point>& drawn);
// About six tick positions from 0 to `end` on steps a person reads as time.
std::vector<double> trend_time_ticks(double end);
// About five tick positions inside [low, high] on 1, 2, 2.5 or 5 × 10^n steps.
std::vector<double> trend_value_ticks(double low, double high);
// "{name}: {spoken}" and ", N events marked" when there are marks.
QString trend_chart_label(const TrendChartInputs& in);

class SensorTrendChart final : public QWidget {
  Q_OBJECT

 public:
  explicit SensorTrendChart(QWidget* parent = nullptr);
  // Draws the chart of `inputs`; the inputs it shows already, at the same
  // locale and text scale, draw nothing again.
  void set_inputs(TrendChartInputs inputs);
  // How many times the chart was drawn, since it was made.
  int draws() const { return draws_; }
  // How many of those draws built the chart anew rather than moving the
  // one shown.
  int rebuilds() const { return rebuilds_; }
  QChartView* chart_view() const { return chart_; }
  QLabel* empty_label() const { return empty_; }
  QLabel* name_label() const { return name_; }
  QWidget* legend() const { return legend_; }

 protected:
  // A change of the palette (the desktop's dark or light) draws the chart again in its colours.
  void changeEvent(QEvent* event) override;

 private:
  // What a drawn chart is made of, to move it in place.
  struct Drawn {
    QCategoryAxis* time = nullptr;
    QCategoryAxis* value = nullptr;
    QAreaSeries* normal = nullptr;
    std::vector<QAreaSeries*> loads;
    std::vector<QLineSeries*> rules;
    std::vector<QLineSeries*> lines;
    QScatterSeries* newest = nullptr;
    std::vector<double> time_ticks;
    std::vector<double> value_ticks;
  };

  // `anew` builds a new chart even where the one shown could be moved.
  void draw(TrendChartInputs inputs, bool anew = false);
  // Moves the chart shown to `in`; false when its shape differs.
  bool move_to(const TrendChartInputs& in, const std::vector<client::SensorTrend::Point>& points);

  TrendChartInputs inputs_;
  // The chart shown, none while empty.
  std::optional<Drawn> drawn_;
  int rebuilds_ = 0;
  // What the chart was last drawn with besides its inputs; none before the first.
  std::optional<std::pair<std::string, double>> drawn_at_;
  int draws_ = 0;
  QLabel* name_;
  QLabel* unit_;
  QWidget* legend_;
  QStackedWidget* body_;
  QLabel* empty_;
  QChartView* chart_;
  std::vector<std::pair<QGraphicsSimpleTextItem*, std::pair<double, double>>> annotations_;
  void place_annotations();
  void paint_legend();
};

}  // namespace veltrix::ui
