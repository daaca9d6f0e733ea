#include "veltrix/ui/monitor/sensor_trend_chart.hpp"

#include <QtCharts/QAbstractAxis>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCore/QEvent>
#include <QtWidgets/QGraphicsSimpleTextItem>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

#include "veltrix/client/format/format.hpp"
#include "veltrix/client/tasks/monitor_event.hpp"
#include "veltrix/ui/monitor/spoken_trend.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/flow_row.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/steady_on_activation.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {

using client::SensorTrend;
using findings::assess::Severity;

std::vector<TrendMark> TrendMark::from(const std::vector<tasks::poll::Event>& events,
                                       std::uint64_t started_ms, std::uint16_t sub_device, std::uint8_t number) {
  std::vector<TrendMark> marks;
  marks.reserve(events.size());
  for (const auto& event : events) {
    TrendMark mark;
    mark.seconds = event.at_ms > started_ms ? static_cast<double>(event.at_ms - started_ms) / 1000.0 : 0.0;
    mark.severity = client::severity(event);
    if (const auto* change = std::get_if<tasks::poll::SensorSeverityChanged>(&event.delta))
      mark.own = change->sub_device == sub_device && change->number == number;
    marks.push_back(mark);
  }
  return marks;
}

double trend_time_end(double end_seconds, const std::vector<SensorTrend::Point>& drawn) {
  double end = std::max(10.0, std::isfinite(end_seconds) ? end_seconds : 0.0);
  if (!drawn.empty()) end = std::max(end, drawn.back().seconds);
  return end;
}

std::vector<double> trend_time_ticks(double end) {
  static constexpr double kSteps[] = {1,    2,    5,    10,    15,    30,    60,    120,   300,
                                      600,  900,  1800, 3600,  7200,  10800, 21600, 43200, 86400};
  double step = kSteps[std::size(kSteps) - 1];
  for (double candidate : kSteps) {
    if (end / candidate <= 6.0) {
      step = candidate;
      break;
    }
  }
  while (end / step > 6.0) step *= 2;
  std::vector<double> ticks;
  for (double at = 0; at <= end + 1e-9; at += step) ticks.push_back(at);
  return ticks;
}

std::vector<double> trend_value_ticks(double low, double high) {
  std::vector<double> ticks;
  if (!(high > low) || !std::isfinite(low) || !std::isfinite(high)) return {low};
  const double rough = (high - low) / 5.0;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = 5 * power;
  for (double factor : {1.0, 2.0, 2.5, 5.0}) {
    if (factor * power >= rough) {
      step = factor * power;
      break;
    }
  }
  for (double at = std::ceil(low / step) * step; at <= high + step * 1e-9; at += step)
    ticks.push_back(std::abs(at) < step * 1e-9 ? 0.0 : at);
  return ticks;
}

QString trend_chart_label(const TrendChartInputs& in) {
  QString label = QStringLiteral("%1: %2").arg(in.name, spoken_trend(in.trend, in.unit, in.temperature));
  if (!in.marks.empty()) {
    label += QStringLiteral(", ") +
             SensorTrendChart::tr("%n events marked", nullptr, static_cast<int>(in.marks.size()));
  }
  return label;
}

namespace {

QColor mark_colour_of(Severity severity, const QPalette& palette) {
  return severity_colour(mark_colour(severity), palette);
}

QLineSeries* two_points(double x0, double y0, double x1, double y1, QObject* parent) {
  auto* series = new QLineSeries(parent);
  series->append(x0, y0);
  series->append(x1, y1);
  return series;
}

QAreaSeries* band(double x0, double x1, double y0, double y1, const QColor& fill, QObject* parent) {
  auto* upper = two_points(x0, y1, x1, y1, parent);
  auto* lower = two_points(x0, y0, x1, y0, parent);
  auto* area = new QAreaSeries(upper, lower);
  area->setBrush(fill);
  area->setPen(Qt::NoPen);
  return area;
}

}  // namespace

SensorTrendChart::SensorTrendChart(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(4);
  // The name and its unit, then the legend, on one line where it holds them,
  // else the legend on a line of its own; a name wider than the chart ends
  // in an ellipsis (its tooltip says it whole) rather than being cut.
  auto* heading = new QWidget(this);
  heading->setObjectName(QStringLiteral("chartHeading"));
  auto* title = new FlowRow(heading, 8, 2);
  title->setContentsMargins(0, 0, 0, 0);
  auto* named = new QWidget(heading);
  auto* name_row = new QHBoxLayout(named);
  name_row->setContentsMargins(0, 0, 0, 0);
  name_row->setSpacing(6);
  name_ = new ElidedLabel(named);
  name_->setTextFormat(Qt::PlainText);
  scale_font(name_, ScaledFont{TextStyle::Headline});
  unit_ = new QLabel(named);
  unit_->setTextFormat(Qt::PlainText);
  use_secondary_text(unit_);
  name_row->addWidget(name_);
  name_row->addWidget(unit_);
  name_row->addStretch(1);
  title->add(named, true);
  legend_ = new QWidget(heading);
  auto* legend = new QHBoxLayout(legend_);
  legend->setContentsMargins(0, 0, 0, 0);
  legend->setSpacing(4);
  auto* swatch = new QLabel(legend_);
  swatch->setObjectName(QStringLiteral("normalSwatch"));
  swatch->setFixedSize(12, 8);
  auto* legend_text = new QLabel(tr("Normal range"), legend_);
  scale_font(legend_text, ScaledFont{TextStyle::Caption});
  use_secondary_text(legend_text);
  legend->addWidget(swatch);
  legend->addWidget(legend_text);
  title->add(legend_);
  layout->addWidget(heading);

  body_ = new QStackedWidget(this);
  empty_ = new QLabel(tr("No readings yet."), body_);
  empty_->setAlignment(Qt::AlignCenter);
  use_secondary_text(empty_);
  chart_ = new QChartView(body_);
  chart_->setRenderHint(QPainter::Antialiasing);
  chart_->setContentsMargins(0, 0, 14, 0);
  // A picture with nothing to do by the keyboard: no Tab stop of its own.
  chart_->setFocusPolicy(Qt::NoFocus);
  // A sheet opening over the window (a session's summary) or closing would
  // draw the chart again whole, grid and all, for nothing it shows.
  keep_through_activation(chart_);
  body_->addWidget(empty_);
  body_->addWidget(chart_);
  layout->addWidget(body_, 1);
  // Tall enough at every text size for the value axis to show each of its
  // numbers whole: the axis gives each label the plot's height over the
  // labels' count and cuts a label taller than that to an ellipsis. The
  // text in use decides: the desktop's font as well as the text size.
  follow_text_scale(this, [this](double scale) { setMinimumHeight(side_for_text(180, scale)); });
  paint_legend();
}

void SensorTrendChart::paint_legend() {
  if (auto* swatch = legend_->findChild<QLabel*>(QStringLiteral("normalSwatch"))) {
    QColor green = system_green(palette());
    green.setAlphaF(0.25F);
    swatch->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 2px;").arg(green.name(QColor::HexArgb)));
  }
}

void SensorTrendChart::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::PaletteChange && event->type() != QEvent::ApplicationPaletteChange)
    return;
  paint_legend();
  if (chart_->chart() && !chart_->chart()->series().isEmpty()) draw(inputs_, true);
}

void SensorTrendChart::set_inputs(TrendChartInputs in) {
  // A monitor asks again on each of a poll's changes, mostly with the same
  // line: building a chart is what costs, so the same one is left standing.
  if (drawn_at_ && in == inputs_ && *drawn_at_ == std::pair(current_locale_tag(), text_scale_of(this))) return;
  draw(std::move(in));
}

namespace {

// The readings as drawn: thinned, in the unit shown.
std::vector<SensorTrend::Point> trend_chart_points(const TrendChartInputs& in) {
  auto points = in.trend.thinned(600).points();
  for (auto& point : points) point.value = in.temperature.value(point.value, in.unit);
  return points;
}

// The value axis's span in the unit shown, low first.
std::pair<double, double> trend_chart_span(const TrendChartInputs& in) {
  const SensorTrend::Domain domain = in.trend.domain(in.normal);
  double low = in.temperature.value(domain.low, in.unit);
  double high = in.temperature.value(domain.high, in.unit);
  if (high < low) std::swap(low, high);
  return {low, high};
}

// The normal band's edges in the unit shown, low first.
std::pair<double, double> trend_chart_normal(const TrendChartInputs& in) {
  const double a = in.temperature.value(in.normal[0], in.unit);
  const double b = in.temperature.value(in.normal[1], in.unit);
  return {std::min(a, b), std::max(a, b)};
}

// How many unbroken stretches the drawn readings make.
std::size_t trend_chart_stretches(const std::vector<SensorTrend::Point>& points) {
  std::size_t stretches = 0;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (i == 0 || points[i].segment != points[i - 1].segment) ++stretches;
  return stretches;
}

// Gives `series` `points` unless it has them already: each replacing lays
// the series out again and repaints the plot under it, grid and all, for
// the same picture.
void replace_points(QXYSeries* series, const QList<QPointF>& points) {
  if (series->points() != points) series->replace(points);
}

void set_two_points(QLineSeries* series, double x0, double y0, double x1, double y1) {
  replace_points(series, QList<QPointF>{QPointF(x0, y0), QPointF(x1, y1)});
}

void set_band(QAreaSeries* area, double x0, double x1, double y0, double y1) {
  set_two_points(area->upperSeries(), x0, y1, x1, y1);
  set_two_points(area->lowerSeries(), x0, y0, x1, y0);
}

// The axis's categories at `ticks`, labelled by `label`, as a new axis
// appends them.
template <class Label>
void set_categories(QCategoryAxis* axis, const std::vector<double>& ticks, Label label) {
  for (const QString& category : axis->categoriesLabels()) axis->remove(category);
  for (double tick : ticks) axis->append(label(tick), tick);
}

QString trend_time_label(double tick) { return QString::fromStdString(client::Format::elapsed(tick)); }

// The grid's and the axis lines' pen: the text colour at 12% laid over
// the window's colour (the chart draws no background of its own) `layers`
// times, as an opaque colour one device pixel wide.
// A faint colour drawn as such blends each line through the painter's
// span filler, which splits a tall line's rows across QtGui's worker
// threads and waits for them on every repaint; an opaque cosmetic line is
// written pixel by pixel on the GUI thread, and looks the same.
QPen trend_chart_grid_pen(const QPalette& colours, qreal device_pixel_ratio, int layers) {
  const QColor under = colours.color(QPalette::Window);
  const QColor text = colours.color(QPalette::WindowText);
  const double alpha = 1 - std::pow(1 - 0.12, layers);
  auto mixed = [&](double over, double below) { return alpha * over + (1 - alpha) * below; };
  const QColor grid = QColor::fromRgbF(static_cast<float>(mixed(text.redF(), under.redF())),
                                       static_cast<float>(mixed(text.greenF(), under.greenF())),
                                       static_cast<float>(mixed(text.blueF(), under.blueF())));
  QPen pen(grid, std::max<qreal>(1.0, device_pixel_ratio));
  pen.setCosmetic(true);
  return pen;
}

QString trend_value_label(double tick) {
  return QString::fromStdString(client::Format::number(tick, current_locale_tag()));
}

}  // namespace

bool SensorTrendChart::move_to(const TrendChartInputs& in, const std::vector<SensorTrend::Point>& drawn) {
  // The same marks, bands and stretches of the same sensor in the same unit
  // and colours: only the readings, the axes' ends and the band's widths move.
  if (!drawn_ || drawn.empty() || in.name != inputs_.name || in.unit != inputs_.unit ||
      in.temperature != inputs_.temperature || in.normal != inputs_.normal || in.severity != inputs_.severity ||
      in.marks != inputs_.marks || in.bands.size() != inputs_.bands.size() ||
      trend_chart_stretches(drawn) != drawn_->lines.size())
    return false;
  const auto [low, high] = trend_chart_span(in);
  const double end = trend_time_end(in.end_seconds, drawn);
  Drawn& shown = *drawn_;
  chart_->setAccessibleName(trend_chart_label(in));

  std::vector<double> time_ticks = trend_time_ticks(end);
  shown.time->setRange(0, end);
  if (time_ticks != shown.time_ticks) {
    set_categories(shown.time, time_ticks, trend_time_label);
    shown.time_ticks = std::move(time_ticks);
  }
  std::vector<double> value_ticks = trend_value_ticks(low, high);
  shown.value->setRange(low, high);
  if (value_ticks != shown.value_ticks) {
    set_categories(shown.value, value_ticks, trend_value_label);
    shown.value_ticks = std::move(value_ticks);
  }

  if (shown.normal) {
    const auto [from, to] = trend_chart_normal(in);
    set_band(shown.normal, 0, end, from, to);
  }
  for (std::size_t i = 0; i < in.bands.size(); ++i) {
    const auto& [from, to] = in.bands[i];
    set_band(shown.loads[i], from, to, low, high);
    annotations_[i].second = {from, high};
  }
  for (std::size_t i = 0; i < in.marks.size(); ++i)
    set_two_points(shown.rules[i], in.marks[i].seconds, low, in.marks[i].seconds, high);
  std::size_t stretch = 0;
  for (std::size_t i = 0; i < drawn.size(); ++stretch) {
    QList<QPointF> points;
    std::size_t j = i;
    for (; j < drawn.size() && drawn[j].segment == drawn[i].segment; ++j)
      points.append(QPointF(drawn[j].seconds, drawn[j].value));
    replace_points(shown.lines[stretch], points);
    i = j;
  }
  replace_points(shown.newest, QList<QPointF>{QPointF(drawn.back().seconds, drawn.back().value)});
  place_annotations();
  return true;
}

void SensorTrendChart::draw(TrendChartInputs in, bool anew) {
  const auto drawn = trend_chart_points(in);
  const bool moved = !anew && move_to(in, drawn);
  inputs_ = in;
  drawn_at_ = std::pair(current_locale_tag(), text_scale_of(this));
  ++draws_;
  if (moved) return;
  ++rebuilds_;
  drawn_.reset();
  const QPalette colours = palette();
  name_->setText(in.name);
  name_->setToolTip(in.name);
  unit_->setText(QString::fromStdString(in.temperature.unit(in.unit)));
  legend_->setVisible(in.normal.size() == 2);

  annotations_.clear();
  auto* chart = new QChart;
  chart->legend()->hide();
  chart->setBackgroundVisible(false);
  chart->setMargins(QMargins(0, 0, 14, 0));
  // The view takes the new chart but only lets go of the one before.
  std::unique_ptr<QChart> before(chart_->chart());
  chart_->setChart(chart);
  if (drawn.empty()) {
    body_->setCurrentWidget(empty_);
    chart_->setAccessibleName({});
    return;
  }
  body_->setCurrentWidget(chart_);
  chart_->setAccessibleName(trend_chart_label(in));
  Drawn shown;

  const auto [low, high] = trend_chart_span(in);
  const double end = trend_time_end(in.end_seconds, drawn);

  auto* time_axis = new QCategoryAxis(chart);
  time_axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  time_axis->setRange(0, end);
  shown.time_ticks = trend_time_ticks(end);
  set_categories(time_axis, shown.time_ticks, trend_time_label);
  auto* value_axis = new QCategoryAxis(chart);
  value_axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  value_axis->setRange(low, high);
  shown.value_ticks = trend_value_ticks(low, high);
  set_categories(value_axis, shown.value_ticks, trend_value_label);
  shown.time = time_axis;
  shown.value = value_axis;
  // The axes' numbers in the secondary text colour, the grid and the axis
  // lines faint in it, so that both the light and the dark palette read.
  // The value axis's line lies on the time grid's first line and the
  // faint colours stacked there: it stays that much darker.
  const QPen grid = trend_chart_grid_pen(colours, devicePixelRatioF(), 1);
  time_axis->setLinePen(grid);
  value_axis->setLinePen(trend_chart_grid_pen(colours, devicePixelRatioF(), 3));
  for (QAbstractAxis* axis :
       {static_cast<QAbstractAxis*>(time_axis), static_cast<QAbstractAxis*>(value_axis)}) {
    axis->setLabelsColor(secondary_text(colours));
    axis->setGridLinePen(grid);
    axis->setLabelsFont(view_font(this, TextStyle::Caption, std::nullopt, false, true));
  }
  chart->addAxis(time_axis, Qt::AlignBottom);
  chart->addAxis(value_axis, Qt::AlignLeft);
  auto add = [&](QAbstractSeries* series) {
    chart->addSeries(series);
    series->attachAxis(time_axis);
    series->attachAxis(value_axis);
  };

  if (in.normal.size() == 2) {
    QColor green = system_green(colours);
    green.setAlphaF(0.12F);
    const auto [from, to] = trend_chart_normal(in);
    shown.normal = band(0, end, from, to, green, chart);
    add(shown.normal);
  }
  QColor orange = system_orange(colours);
  orange.setAlphaF(0.15F);
  for (const auto& [from, to] : in.bands) {
    shown.loads.push_back(band(from, to, low, high, orange, chart));
    add(shown.loads.back());
    auto* note = new QGraphicsSimpleTextItem(tr("Under load"), chart);
    note->setFont(view_font(this, TextStyle::Caption2));
    note->setBrush(severity_colour(SeverityColour::Caution, colours));
    annotations_.push_back({note, {from, high}});
  }
  for (const TrendMark& mark : in.marks) {
    auto* rule = two_points(mark.seconds, low, mark.seconds, high, chart);
    QColor colour = mark_colour_of(mark.severity, colours);
    colour.setAlphaF(mark.own ? 0.9F : 0.35F);
    QPen pen(colour, mark.own ? 1.5 : 1.0);
    if (!mark.own) pen.setDashPattern({3, 3});
    rule->setPen(pen);
    add(rule);
    shown.rules.push_back(rule);
  }
  const QPen line_pen(colours.color(QPalette::Highlight), 2);
  for (std::size_t i = 0; i < drawn.size();) {
    auto* line = new QLineSeries(chart);
    line->setPen(line_pen);
    std::size_t j = i;
    for (; j < drawn.size() && drawn[j].segment == drawn[i].segment; ++j)
      line->append(drawn[j].seconds, drawn[j].value);
    add(line);
    shown.lines.push_back(line);
    i = j;
  }
  auto* newest = new QScatterSeries(chart);
  newest->setMarkerSize(7);
  newest->setColor(mark_colour_of(in.severity, colours));
  newest->setBorderColor(mark_colour_of(in.severity, colours));
  newest->append(drawn.back().seconds, drawn.back().value);
  add(newest);
  shown.newest = newest;
  drawn_ = std::move(shown);

  connect(chart, &QChart::plotAreaChanged, this, [this] { place_annotations(); });
  place_annotations();
}

void SensorTrendChart::place_annotations() {
  QChart* chart = chart_->chart();
  if (!chart || chart->series().isEmpty()) return;
  for (auto& [note, at] : annotations_) {
    const QPointF top_left = chart->mapToPosition(QPointF(at.first, at.second), chart->series().front());
    note->setPos(top_left + QPointF(2, 2));
  }
}

}  // namespace veltrix::ui
