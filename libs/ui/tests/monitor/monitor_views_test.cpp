// The monitor views drawn offscreen: the trend chart's series and pens (and
// their colours in a dark palette), the
// sparkline's band and breaks read back from a grab, the events column's
// empty state and scrolling, the line body's table and warnings, and the
// summary sheets.

#include <gtest/gtest.h>

#include <QtCharts/QAreaSeries>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGraphicsSimpleTextItem>
#include <QtWidgets/QGraphicsTextItem>
#include <QtGui/QFontMetricsF>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollBar>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "monitor/changed_cells.hpp"
#include "monitor/drawn_cells.hpp"
#include "monitor/monitor_records.hpp"
#include "../toolbox/event_count.hpp"
#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/monitor/event_list.hpp"
#include "veltrix/ui/monitor/line_monitor_body.hpp"
#include "veltrix/ui/monitor/line_summary_view.hpp"
#include "veltrix/ui/monitor/monitor_cells.hpp"
#include "veltrix/ui/monitor/sensor_sparkline.hpp"
#include "veltrix/ui/monitor/sensor_trend_chart.hpp"
#include "veltrix/ui/monitor/session_summary_view.hpp"
#include "veltrix/ui/toolbox/fault_line.hpp"
#include "veltrix/ui/toolbox/kept_lines.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"

namespace veltrix::ui {
namespace monitor_views_test {

using client::SensorTrend;
using client::TemperatureUnit;
using findings::assess::Severity;
namespace mon = tasks::monitor;
namespace rec = appmodel::monitor_test;

TEST(TrendChartView, DrawsBandsRulesSegmentsAndTheNewestPoint) {
  SensorTrendChart chart;
  chart.resize(640, 300);
  TrendChartInputs in;
  in.name = "Lamp";
  in.trend = SensorTrend({{0, 40, 0}, {2, 42, 0}, {4, 41, 1}, {5, 43, 1}});
  in.normal = {30, 50};
  in.unit = "°C";
  in.severity = Severity::Warning;
  in.marks = {{1, Severity::Error, true}, {2, Severity::Warning, false}, {3, Severity::Ok, false}};
  in.bands = {{1, 3}};
  in.end_seconds = 5;
  in.temperature = TemperatureUnit(TemperatureUnit::Fahrenheit);
  chart.set_inputs(in);
  chart.show();

  QChart* drawn = chart.chart_view()->chart();
  std::vector<QAreaSeries*> areas;
  std::vector<QLineSeries*> lines;
  std::vector<QScatterSeries*> dots;
  for (QAbstractSeries* series : drawn->series()) {
    if (auto* area = qobject_cast<QAreaSeries*>(series)) areas.push_back(area);
    else if (auto* dot = qobject_cast<QScatterSeries*>(series)) dots.push_back(dot);
    else if (auto* line = qobject_cast<QLineSeries*>(series)) lines.push_back(line);
  }
  ASSERT_EQ(areas.size(), 2u) << "the normal band and one load band";
  EXPECT_NEAR(areas[0]->brush().color().alphaF(), 0.12, 0.01);
  EXPECT_DOUBLE_EQ(areas[0]->lowerSeries()->at(0).y(), 86) << "30 °C in °F";
  EXPECT_DOUBLE_EQ(areas[0]->upperSeries()->at(0).y(), 122);
  EXPECT_NEAR(areas[1]->brush().color().alphaF(), 0.15, 0.01);
  ASSERT_EQ(lines.size(), 5u) << "three rules and two segments";
  EXPECT_EQ(lines[0]->pen().style(), Qt::SolidLine) << "the sensor's own change";
  EXPECT_DOUBLE_EQ(lines[0]->pen().widthF(), 1.5);
  EXPECT_NEAR(lines[0]->pen().color().alphaF(), 0.9, 0.01);
  EXPECT_EQ(lines[1]->pen().style(), Qt::CustomDashLine);
  EXPECT_NEAR(lines[1]->pen().color().alphaF(), 0.35, 0.01);
  EXPECT_EQ(lines[3]->count(), 2);
  EXPECT_EQ(lines[4]->count(), 2) << "no line across the gap";
  EXPECT_DOUBLE_EQ(lines[3]->at(0).y(), 104);
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ(dots[0]->at(0), QPointF(5, 109.4));
  EXPECT_EQ(dots[0]->color().rgb(), severity_colour(SeverityColour::CautionMark).rgb());
  EXPECT_FALSE(drawn->legend()->isVisible());

  auto* time = qobject_cast<QCategoryAxis*>(drawn->axes(Qt::Horizontal).front());
  ASSERT_TRUE(time);
  EXPECT_DOUBLE_EQ(time->min(), 0);
  EXPECT_DOUBLE_EQ(time->max(), 10) << "a five-second session still shows ten";
  EXPECT_TRUE(time->categoriesLabels().contains("+10s"));
  EXPECT_TRUE(chart.chart_view()->accessibleName().startsWith("Lamp: From 104 °F"));
  EXPECT_TRUE(chart.chart_view()->accessibleName().endsWith(", 3 events marked"));
  const auto unit = chart.findChildren<QLabel*>();
  EXPECT_TRUE(std::any_of(unit.begin(), unit.end(), [](QLabel* l) { return l->text() == "°F"; }));

  in.trend = SensorTrend();
  chart.set_inputs(in);
  EXPECT_TRUE(chart.empty_label()->isVisible());
  EXPECT_EQ(chart.empty_label()->text(), "No readings yet.");
}

// Switched to a dark palette after it was drawn, the chart's axis numbers,
// grid, unit and legend (and the line of an empty chart) take the dark
// palette's light text; nothing stays the light palette's dark grey or the
// chart theme's bright white grid.
TEST(TrendChartView, FollowsADarkPalette) {
  const QPalette light = QApplication::palette();
  SensorTrendChart chart;
  chart.resize(640, 300);
  TrendChartInputs in;
  in.name = "Lamp";
  in.trend = SensorTrend({{0, 40, 0}, {2, 42, 0}});
  in.normal = {30, 50};
  in.unit = "°C";
  in.end_seconds = 2;
  chart.set_inputs(in);
  chart.show();

  QPalette dark = light;
  dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
  dark.setColor(QPalette::WindowText, QColor(0xEC, 0xEC, 0xEC));
  dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
  dark.setColor(QPalette::Text, QColor(0xEC, 0xEC, 0xEC));
  QApplication::setPalette(dark);
  QApplication::processEvents();

  QChart* drawn = chart.chart_view()->chart();
  ASSERT_EQ(drawn->axes().size(), 2);
  for (QAbstractAxis* axis : drawn->axes()) {
    EXPECT_EQ(axis->labelsColor(), secondary_text(dark));
    // The light text faint over the dark window, as the opaque colour that
    // shows: a translucent pen would have tall lines blended off the GUI thread.
    const QColor grid = axis->gridLineColor();
    const int faint = static_cast<int>(std::lround(0.12 * 0xEC + 0.88 * 0x2B));
    for (int channel : {grid.red(), grid.green(), grid.blue()}) EXPECT_NEAR(channel, faint, 1);
    EXPECT_EQ(grid.alpha(), 255);
    EXPECT_TRUE(axis->gridLinePen().isCosmetic());
    EXPECT_LT(grid.lightnessF(), 0.3) << "a faint grid, not a bright one";
  }
  int labels = 0;
  for (QLabel* label : chart.findChildren<QLabel*>())
    if (label->text().startsWith("°") || label->text() == "Normal range" ||
        label->text() == "No readings yet.") {
      ++labels;
      EXPECT_EQ(label->palette().color(QPalette::WindowText), secondary_text(dark))
          << label->text().toStdString();
    }
  EXPECT_EQ(labels, 3) << "the unit, the legend and the empty chart's line";
  QApplication::setPalette(light);
}

// A monitor gives the chart its inputs on each of a poll's changes: the same
// inputs leave the chart standing, new ones or a new palette draw it again.
TEST(TrendChartView, TheSameInputsDrawNothingAgain) {
  SensorTrendChart chart;
  chart.resize(640, 300);
  chart.show();
  TrendChartInputs in;
  in.name = "Lamp";
  in.trend = SensorTrend({{0, 40, 0}, {2, 42, 0}});
  in.unit = "°C";
  in.end_seconds = 2;
  in.temperature = TemperatureUnit(TemperatureUnit::Celsius);
  chart.set_inputs(in);
  QChart* drawn = chart.chart_view()->chart();
  ASSERT_EQ(chart.draws(), 1);
  chart.set_inputs(in);
  EXPECT_EQ(chart.draws(), 1);
  EXPECT_EQ(chart.chart_view()->chart(), drawn);

  in.trend = SensorTrend({{0, 40, 0}, {2, 42, 0}, {4, 44, 0}});
  in.end_seconds = 4;
  chart.set_inputs(in);
  EXPECT_EQ(chart.draws(), 2);
  EXPECT_EQ(chart.chart_view()->chart()->series().back()->type(), QAbstractSeries::SeriesTypeScatter);
  EXPECT_EQ(static_cast<QScatterSeries*>(chart.chart_view()->chart()->series().back())->at(0), QPointF(4, 44));

  const QPalette light = QApplication::palette();
  QPalette dark = light;
  dark.setColor(QPalette::WindowText, QColor(0xEC, 0xEC, 0xEC));
  QApplication::setPalette(dark);
  QApplication::processEvents();
  EXPECT_EQ(chart.draws(), 3) << "the same inputs in the new palette's colours";
  chart.set_inputs(in);
  EXPECT_EQ(chart.draws(), 3);
  QApplication::setPalette(light);
}

// What a chart shows, in words: its axes' ranges and categories, and each
// series' kind, points and colours, in order.
std::string trend_chart_described(const SensorTrendChart& chart) {
  std::string out = chart.chart_view()->accessibleName().toStdString() + "\n";
  QChart* drawn = chart.chart_view()->chart();
  auto points = [](const QXYSeries* series) {
    std::string text;
    for (const QPointF& point : series->points())
      text += " (" + std::to_string(point.x()) + "," + std::to_string(point.y()) + ")";
    return text;
  };
  auto pen = [](const QPen& pen) {
    return " pen " + pen.color().name(QColor::HexArgb).toStdString() + " " + std::to_string(pen.widthF()) + " " +
           std::to_string(static_cast<int>(pen.style()));
  };
  for (QAbstractAxis* axis : drawn->axes()) {
    auto* categories = qobject_cast<QCategoryAxis*>(axis);
    out += "axis " + std::to_string(categories->min()) + ".." + std::to_string(categories->max());
    for (const QString& label : categories->categoriesLabels())
      out += " " + label.toStdString() + "@" + std::to_string(categories->endValue(label));
    out += "\n";
  }
  for (QAbstractSeries* series : drawn->series()) {
    if (auto* area = qobject_cast<QAreaSeries*>(series))
      out += "area" + points(area->upperSeries()) + " /" + points(area->lowerSeries()) + " brush " +
             area->brush().color().name(QColor::HexArgb).toStdString();
    else if (auto* dot = qobject_cast<QScatterSeries*>(series))
      out += "dot" + points(dot) + " " + dot->color().name(QColor::HexArgb).toStdString();
    else if (auto* line = qobject_cast<QLineSeries*>(series))
      out += "line" + points(line) + pen(line->pen());
    out += "\n";
  }
  for (QGraphicsItem* item : drawn->childItems())
    if (auto* note = dynamic_cast<QGraphicsSimpleTextItem*>(item))
      out += "note " + note->text().toStdString() + "\n";
  return out;
}

// A poll that only moves the readings on moves the chart shown in place;
// one that adds a stretch or a mark builds it anew. Either way the chart
// reads exactly as one drawn anew from the same inputs.
TEST(TrendChartView, AChartMovedOnReadsAsOneDrawnAnew) {
  TrendChartInputs first;
  first.name = "Lamp";
  first.trend = SensorTrend({{0, 40, 0}, {2, 42, 0}});
  first.normal = {30, 50};
  first.unit = "°C";
  first.marks = {{1, Severity::Warning, false}};
  first.bands = {{1, 2}};
  first.end_seconds = 2;
  first.temperature = TemperatureUnit(TemperatureUnit::Celsius);
  struct Step {
    const char* what;
    std::function<void(TrendChartInputs&)> change;
    bool anew;
  };
  const Step steps[] = {
      {"a reading more", [](TrendChartInputs& in) {
         in.trend = SensorTrend({{0, 40, 0}, {2, 42, 0}, {4, 43, 0}});
         in.end_seconds = 4;
       }, false},
      {"the time past its first ticks, the load running on", [](TrendChartInputs& in) {
         in.trend = SensorTrend({{0, 40, 0}, {2, 42, 0}, {4, 43, 0}, {40, 44, 0}});
         in.bands = {{1, 40}};
         in.end_seconds = 40;
       }, false},
      {"a reading far outside the range", [](TrendChartInputs& in) {
         in.trend = SensorTrend({{0, 40, 0}, {2, 42, 0}, {4, 43, 0}, {40, 44, 0}, {42, 95, 0}});
         in.end_seconds = 42;
       }, false},
      {"a new stretch after a silence", [](TrendChartInputs& in) {
         in.trend = SensorTrend({{0, 40, 0}, {2, 42, 0}, {4, 43, 0}, {40, 44, 0}, {42, 95, 0}, {50, 41, 1}});
         in.end_seconds = 50;
       }, true},
      {"an event marked", [](TrendChartInputs& in) {
         in.marks.push_back({50, Severity::Error, true});
       }, true},
      {"the severity of the newest reading", [](TrendChartInputs& in) {
         in.severity = Severity::Error;
       }, true},
  };
  SensorTrendChart chart;
  chart.resize(640, 300);
  chart.show();
  chart.set_inputs(first);
  TrendChartInputs in = first;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(in);
    const int rebuilds = chart.rebuilds();
    chart.set_inputs(in);
    EXPECT_EQ(chart.rebuilds(), rebuilds + (step.anew ? 1 : 0));
    SensorTrendChart anew;
    anew.resize(640, 300);
    anew.show();
    anew.set_inputs(in);
    EXPECT_EQ(trend_chart_described(chart), trend_chart_described(anew));
  }
}

// A poll moves on the chart shown, and what it leaves where it was (the
// value axis, the load's band, the marked event, the stretch before a
// silence) is not laid out and repainted again; the picture is the one a
// chart drawn anew shows.
TEST(TrendChartView, APollRedrawsOnlyWhatItMoves) {
  TrendChartInputs in;
  in.name = "Lamp";
  in.trend = SensorTrend({{0, 40, 0}, {2, 42, 0}, {4, 41, 1}, {12, 43, 1}});
  in.normal = {30, 50};
  in.unit = "°C";
  in.marks = {{1, Severity::Warning, false}};
  in.bands = {{1, 3}};
  in.end_seconds = 12;
  in.temperature = TemperatureUnit(TemperatureUnit::Celsius);
  SensorTrendChart chart;
  chart.resize(640, 300);
  chart.show();
  chart.set_inputs(in);

  QChart* drawn = chart.chart_view()->chart();
  std::vector<QAreaSeries*> areas;
  std::vector<QLineSeries*> lines;
  QScatterSeries* newest = nullptr;
  for (QAbstractSeries* series : drawn->series()) {
    if (auto* area = qobject_cast<QAreaSeries*>(series)) areas.push_back(area);
    else if (auto* scatter = qobject_cast<QScatterSeries*>(series)) newest = scatter;
    else if (auto* line = qobject_cast<QLineSeries*>(series)) lines.push_back(line);
  }
  // The normal band, the load's; the rule, the two stretches.
  ASSERT_EQ(areas.size(), 2U);
  ASSERT_EQ(lines.size(), 3U);
  ASSERT_NE(newest, nullptr);
  struct Watched {
    const char* what;
    QXYSeries* series;
    int replaced;
  };
  const Watched watched[] = {
      {"the normal band's top, to the new end", areas[0]->upperSeries(), 1},
      {"the normal band's bottom, to the new end", areas[0]->lowerSeries(), 1},
      {"the load's band top", areas[1]->upperSeries(), 0},
      {"the load's band bottom", areas[1]->lowerSeries(), 0},
      {"the marked event's rule", lines[0], 0},
      {"the stretch before the silence", lines[1], 0},
      {"the stretch going on", lines[2], 1},
      {"the newest reading", newest, 1},
  };
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  for (const Watched& w : watched) spies.push_back(std::make_unique<QSignalSpy>(w.series, &QXYSeries::pointsReplaced));
  auto* value_axis = qobject_cast<QValueAxis*>(drawn->axes(Qt::Vertical).front());
  ASSERT_NE(value_axis, nullptr);
  QSignalSpy value_range(value_axis, &QValueAxis::rangeChanged);

  in.trend = SensorTrend({{0, 40, 0}, {2, 42, 0}, {4, 41, 1}, {12, 43, 1}, {13, 42, 1}});
  in.end_seconds = 13;
  chart.set_inputs(in);
  ASSERT_EQ(chart.chart_view()->chart(), drawn);
  for (std::size_t i = 0; i < spies.size(); ++i) EXPECT_EQ(spies[i]->count(), watched[i].replaced) << watched[i].what;
  EXPECT_EQ(value_range.count(), 0);

  SensorTrendChart anew;
  anew.resize(640, 300);
  anew.show();
  anew.set_inputs(in);
  EXPECT_EQ(trend_chart_described(chart), trend_chart_described(anew));
  EXPECT_EQ(chart.chart_view()->grab().toImage(), anew.chart_view()->grab().toImage());
}

// The numbers and times the axes show, as drawn in the chart's scene.
QStringList trend_chart_axis_texts(const SensorTrendChart& chart) {
  QStringList texts;
  for (QGraphicsItem* item : chart.chart_view()->scene()->items())
    if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible() && !text->toPlainText().isEmpty())
      texts << text->toPlainText();
  return texts;
}

// At every text size, in the chart's least height, the axes' numbers show
// whole: the value axis's room left of the plot holds its widest label in
// the labels' font, and none ends in an ellipsis.
TEST(TrendChartView, TheAxesNumbersAreWholeAtEveryTextSize) {
  TrendChartInputs in;
  in.name = "Head temperature";
  in.trend = SensorTrend({{0, 61.5, 0}, {20, 64, 0}, {40, 90, 0}});
  in.normal = {20, 75};
  in.unit = "°C";
  in.end_seconds = 40;
  in.temperature = TemperatureUnit(TemperatureUnit::Celsius);
  for (const double scale : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    QWidget window;
    window.setProperty("textScale", scale);
    auto* chart = new SensorTrendChart(&window);
    chart->resize(440, chart->minimumHeight());
    window.resize(chart->size());
    window.show();
    chart->set_inputs(in);
    QCoreApplication::processEvents();
    QChart* drawn = chart->chart_view()->chart();
    auto* value = qobject_cast<QCategoryAxis*>(drawn->axes(Qt::Vertical).front());
    auto* time = qobject_cast<QCategoryAxis*>(drawn->axes(Qt::Horizontal).front());
    ASSERT_TRUE(value && time);
    EXPECT_EQ(value->labelsFont().pixelSize(), std::lround(base_pixel_size(TextStyle::Caption) * scale));
    const QFontMetricsF metrics(value->labelsFont());
    double widest = 0;
    for (const QString& label : value->categoriesLabels()) widest = std::max(widest, metrics.horizontalAdvance(label));
    EXPECT_GE(drawn->plotArea().left() - drawn->contentsRect().left(), widest);
    const QStringList shown = trend_chart_axis_texts(*chart);
    EXPECT_FALSE(shown.isEmpty());
    for (const QString& text : shown) {
      EXPECT_FALSE(text.contains(QChar(0x2026)) || text.contains("...")) << text.toStdString();
      EXPECT_TRUE(value->categoriesLabels().contains(text) || time->categoriesLabels().contains(text))
          << text.toStdString();
    }
    EXPECT_GE(shown.size(), 2 * 2) << "at least two numbers on each axis";
  }
}

// The monitor's tables draw their plain cells as the style would, from text
// laid out once: the same table drawn by the plain delegate and by the
// monitor's is the same picture (secondary and coloured text, an icon, an
// elided name, a selected row), sized alike, and drawing or sizing it again
// lays out no text.
TEST(MonitorCells, TextCellsDrawAndSizeAsTheStyleDoesFromKeptText) {
  KeptLines::shared().clear();
  QStandardItemModel cells(3, 3);
  const QString names[] = {"Unit 1", "A unit with a name far too long for its column", "Unit 3"};
  for (int row = 0; row < 3; ++row) {
    cells.setItem(row, 0, new QStandardItem(names[row]));
    auto* answer = new QStandardItem(row == 1 ? "not answering" : "answering");
    answer->setData(row == 1 ? severity_colour(SeverityColour::Fault) : secondary_text(QPalette()), Qt::ForegroundRole);
    if (row == 1)
      answer->setData(symbol_icon(QStringLiteral("exclamationmark.triangle.fill"), severity_colour(SeverityColour::Fault)),
                      Qt::DecorationRole);
    cells.setItem(row, 1, answer);
    cells.setItem(row, 2, new QStandardItem(QString::number(row * 7)));
  }
  auto table = [&](bool monitor) {
    auto view = std::make_unique<QTableView>();
    view->setModel(&cells);
    if (monitor) view->setItemDelegate(new MonitorCellDelegate(view.get()));
    view->setWordWrap(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->horizontalHeader()->resizeSection(0, 90);
    view->resize(400, 160);
    view->show();
    view->selectRow(2);
    QCoreApplication::processEvents();
    return view;
  };
  auto plain = table(false);
  auto monitor = table(true);
  const QImage expected = plain->viewport()->grab().toImage();
  const QImage drawn = monitor->viewport()->grab().toImage();
  EXPECT_EQ(drawn, expected);
  auto* delegate = static_cast<MonitorCellDelegate*>(monitor->itemDelegate());
  const int layouts = delegate->text_layouts();
  EXPECT_GT(layouts, 0);
  EXPECT_EQ(monitor->viewport()->grab().toImage(), expected);
  EXPECT_EQ(delegate->text_layouts(), layouts) << "drawn again from the kept text";
  // Sized as the style sizes them, and asked of the style once.
  auto sized = [](QTableView& view, int column) {
    return static_cast<QAbstractItemView&>(view).sizeHintForColumn(column);
  };
  for (int column = 0; column < 3; ++column) EXPECT_EQ(sized(*monitor, column), sized(*plain, column)) << column;
  const int sizes = delegate->size_layouts();
  for (int column = 0; column < 3; ++column) sized(*monitor, column);
  EXPECT_EQ(delegate->size_layouts(), sizes);
  cells.item(0, 0)->setText("Unit one");
  QCoreApplication::processEvents();
  EXPECT_EQ(monitor->viewport()->grab().toImage(), plain->viewport()->grab().toImage());
  EXPECT_EQ(delegate->text_layouts(), layouts + 1) << "only the changed text laid out";
}

// Where a picture holds the colour `dot`, its antialiased rim left out:
// the pixels within a few steps of it, bounded.
QRect painted(const QImage& picture, const QColor& dot) {
  const auto far = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
  };
  QRect found;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor at = picture.pixelColor(x, y);
      if (far(at, dot) < 60) found |= QRect(x, y, 1, 1);
    }
  return found;
}

// The severity dots the monitor's delegates paint stand as high as the
// lowercase letters beside them at every text size, whole in their column:
// at 2.0 they had stayed 9 px beside 14-px letters. A table's dot and an
// event's.
TEST(MonitorCells, TheSeverityDotsAreAsLargeAsTheTextBesideThemAtEveryTextSize) {
  for (const double scale : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    const QColor fault = severity_colour(mark_colour(Severity::Error));
    QStandardItemModel cells(1, 2);
    auto* dot = new QStandardItem;
    dot->setData(static_cast<int>(Severity::Error), SeverityCellRole);
    cells.setItem(0, 0, dot);
    cells.setItem(0, 1, new QStandardItem(QStringLiteral("Fixture on the line")));
    QTableView table;
    table.setProperty("textScale", scale);
    scale_font(&table, ScaledFont{TextStyle::Body});
    table.setModel(&cells);
    make_monitor_table(&table);
    table.horizontalHeader()->setMinimumSectionSize(1);
    table.horizontalHeader()->resizeSection(0, severity_dot_column(table.font()));
    table.horizontalHeader()->resizeSection(1, 300);
    table.resize(400, 200);
    table.show();
    QCoreApplication::processEvents();
    const int letters = QFontMetrics(table.font()).xHeight();
    const QRect seen = painted(table.viewport()->grab().toImage(), fault);
    EXPECT_GE(seen.height(), letters - 2) << "the table's dot beside " << letters << "-px letters";
    EXPECT_GE(seen.width(), seen.height() - 1) << "the dot cut by its column";
    const QRect cell = table.visualRect(cells.index(0, 0));
    EXPECT_TRUE(cell.contains(seen)) << seen.x() << "," << seen.y() << " " << seen.width() << "x" << seen.height() << " in " << cell.x() << "," << cell.y() << " " << cell.width() << "x" << cell.height();

    EventListModel events;
    events.set_rows({EventRowData{1, Severity::Error, QStringLiteral("+3s"), QString(), QStringLiteral("Lamp off")}});
    std::unique_ptr<QListView> list(make_event_list(&events, nullptr));
    list->setProperty("textScale", scale);
    list->resize(400, 200);
    list->show();
    QCoreApplication::processEvents();
    const int body = QFontMetrics(view_font(scale, TextStyle::Body)).xHeight();
    const QRect event_dot = painted(list->viewport()->grab().toImage(), fault);
    EXPECT_GE(event_dot.height(), body - 2) << "the event's dot beside " << body << "-px letters";
  }
}

// A table made anew (the line's summary sheet, opened as the line stops)
// draws and sizes the cells another table drew from the lines that table
// laid out: its delegate shapes no text of its own, and the picture is the
// same; a text neither showed is laid out by the one that shows it.
TEST(MonitorCells, ANewTableDrawsWhatAnotherTableLaidOut) {
  KeptLines::shared().clear();
  QStandardItemModel cells(4, 3);
  for (int row = 0; row < 4; ++row) {
    cells.setItem(row, 0, new QStandardItem(QStringLiteral("Fixture %1 on the line").arg(row + 1)));
    cells.setItem(row, 1, new QStandardItem(QString::number(row * 13)));
    cells.setItem(row, 2, new QStandardItem(row == 2 ? "not answering" : "answering"));
  }
  auto table = [&](int name_width = 90) {
    auto view = std::make_unique<QTableView>();
    view->setModel(&cells);
    make_monitor_table(view.get());
    view->setFocusPolicy(Qt::NoFocus);  // the same picture whichever window is active
    view->horizontalHeader()->resizeSection(0, name_width);
    view->resize(400, 200);
    view->show();
    QCoreApplication::processEvents();
    return view;
  };
  auto delegate_of = [](QTableView& view) { return static_cast<MonitorCellDelegate*>(view.itemDelegate()); };
  auto sized = [](QTableView& view) {
    for (int column = 0; column < 3; ++column) static_cast<QAbstractItemView&>(view).sizeHintForColumn(column);
  };
  auto first = table();
  const QImage drawn = first->viewport()->grab().toImage();
  sized(*first);
  ASSERT_GT(delegate_of(*first)->text_layouts(), 0);
  ASSERT_GT(delegate_of(*first)->size_layouts(), 0);

  auto second = table();
  EXPECT_EQ(second->viewport()->grab().toImage(), drawn);
  sized(*second);
  EXPECT_EQ(delegate_of(*second)->text_layouts(), 0) << "every line was laid out by the first table";
  EXPECT_EQ(delegate_of(*second)->size_layouts(), 0) << "every size was asked by the first table";

  cells.item(1, 1)->setText(QStringLiteral("14"));
  second->viewport()->grab();
  EXPECT_EQ(delegate_of(*second)->text_layouts(), 1) << "only the new text laid out";
  const int first_layouts = delegate_of(*first)->text_layouts();
  first->viewport()->grab();
  EXPECT_EQ(delegate_of(*first)->text_layouts(), first_layouts) << "and found by the other table";

  // Another width of the names' column: a name that fits is drawn from its
  // kept whole line (the first table cut every name to fit), one cut to fit
  // is laid out for its new width; drawn as the plain delegate draws them.
  const struct {
    int name_width;
    int layouts;
  } widths[] = {{260, 0}, {70, 4}, {260, 0}, {70, 0}};
  for (const auto& [name_width, layouts] : widths) {
    SCOPED_TRACE(name_width);
    auto wide = table(name_width);
    EXPECT_EQ(delegate_of(*wide)->text_layouts(), layouts);
    auto plain = table(name_width);
    plain->setItemDelegate(new QStyledItemDelegate(plain.get()));
    EXPECT_EQ(wide->viewport()->grab().toImage(), plain->viewport()->grab().toImage());
  }
}

// The worst sensor's name beside its trend is drawn from text laid out once
// for its font and width, where QPainter::drawText puts it (at the left,
// centred in height, clipped to its box where it stands out of it), cut to
// what the trend leaves; as the table's font changes (the desktop's font,
// followed live) it is laid out anew in the new font, never drawn from the
// line kept for the old one.
TEST(MonitorCells, TheTextBesideATrendIsDrawnAsDrawTextDrawsItFromKeptText) {
  // The cell as it was drawn with QPainter::drawText on every paint.
  struct DrawnWithDrawText final : QStyledItemDelegate {
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
      painter->save();
      const QRect cell = option.rect.adjusted(4, 4, -4, -4);
      const QString text = index.data(Qt::DisplayRole).toString();
      const int line_width = std::min(cell.width(), 70);
      paint_sparkline(*painter, QRectF(cell.left(), cell.center().y() - 8, line_width, 16),
                      index.data(SparklineCellRole).value<SparklineInputs>(), option.palette);
      painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
      const QRect rest = cell.adjusted(line_width + 6, 0, 0, 0);
      painter->drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
                        option.fontMetrics.elidedText(text, Qt::ElideRight, rest.width()));
      painter->restore();
    }
  };
  KeptLines::shared().clear();
  QStandardItemModel cells(2, 1);
  const QString names[] = {"Lamp", "Base temperature of the far too long named unit"};
  for (int row = 0; row < 2; ++row) {
    auto* item = new QStandardItem(names[row]);
    item->setData(QVariant::fromValue(SparklineInputs{SensorTrend({{0, 10, 0}, {40, 30, 0}, {60, 20, 1}}),
                                                      {15, 25}, "V", Severity::Warning, TemperatureUnit()}),
                  SparklineCellRole);
    item->setData(secondary_text(QPalette()), Qt::ForegroundRole);
    cells.setItem(row, 0, item);
  }
  auto table = [&](QAbstractItemDelegate* delegate) {
    auto view = std::make_unique<QTableView>();
    view->setModel(&cells);
    view->setItemDelegate(delegate);
    delegate->setParent(view.get());
    view->setFocusPolicy(Qt::NoFocus);
    view->setShowGrid(false);
    view->horizontalHeader()->resizeSection(0, 260);
    view->resize(400, 160);
    view->show();
    QCoreApplication::processEvents();
    return view;
  };
  auto* delegate = new MonitorCellDelegate;
  auto monitor = table(delegate);
  auto plain = table(new DrawnWithDrawText);
  const QImage first = plain->viewport()->grab().toImage();
  EXPECT_EQ(monitor->viewport()->grab().toImage(), first);
  const int layouts = delegate->text_layouts();
  EXPECT_EQ(layouts, 2) << "each name laid out once";
  EXPECT_EQ(monitor->viewport()->grab().toImage(), first);
  EXPECT_EQ(delegate->text_layouts(), layouts) << "drawn again from the kept text";

  // A larger font (the second taller than its box, so clipped) and back.
  auto scaled = [&](double by) {
    QFont font = monitor->font();
    if (font.pixelSize() > 0)
      font.setPixelSize(static_cast<int>(font.pixelSize() * by));
    else
      font.setPointSizeF(font.pointSizeF() * by);
    return font;
  };
  const QFont larger = scaled(1.6);
  const QFont taller = scaled(2.4);
  const struct {
    QFont font;
    int layouts;  // the names laid out for it
  } fonts[] = {{larger, 2}, {taller, 2}, {monitor->font(), 0}};
  for (const auto& [font, laid_out] : fonts) {
    SCOPED_TRACE(font.key().toStdString());
    const int before = delegate->text_layouts();
    monitor->setFont(font);
    plain->setFont(font);
    QCoreApplication::processEvents();
    const QImage expected = plain->viewport()->grab().toImage();
    EXPECT_EQ(monitor->viewport()->grab().toImage(), expected);
    EXPECT_EQ(delegate->text_layouts() - before, laid_out) << "the first font's lines kept for it";
  }
  EXPECT_EQ(monitor->viewport()->grab().toImage(), first);
}

TEST(SensorSparklineView, TheBandShowsAndTheLineBreaksAtAGap) {
  SensorSparkline line;
  line.resize(200, 40);
  // Readings at the bottom and top of a band that covers the middle half.
  line.set_inputs({SensorTrend({{0, 10, 0}, {40, 10, 0}, {60, 30, 1}, {100, 30, 1}}),
                   {15, 25},
                   "V",
                   Severity::Error,
                   TemperatureUnit()});
  const QImage image = line.grab().toImage();
  const QColor background = line.palette().color(QPalette::Window);
  const QColor band = image.pixelColor(100, 20);
  EXPECT_GT(band.green(), band.red()) << "green inside the band";
  EXPECT_NE(band, background);
  // Between x 80 and 120 (40 s to 60 s) the line does not cross: no red
  // stroke in the gap's middle column away from the band.
  bool stroke_in_gap = false;
  for (int y = 0; y < 40; ++y) {
    const QColor c = image.pixelColor(100, y);
    if (c.red() > 150 && c.green() < 100) stroke_in_gap = true;
  }
  EXPECT_FALSE(stroke_in_gap);
  EXPECT_TRUE(line.accessibleName().startsWith("Trend: From 10 V to 30 V"));
}

std::vector<EventRowData> rows(int count) {
  std::vector<EventRowData> out;
  for (int i = 0; i < count; ++i)
    out.push_back({static_cast<std::uint64_t>(i), Severity::Ok, QString("+%1s").arg(i), {}, QString("event %1").arg(i)});
  return out;
}

TEST(EventsColumnView, ShowsTheEmptyTextThenScrollsToTheNewestOnlyAfterAppearing) {
  EXPECT_FALSE(scrolls_to_newest(false, 0, 40));
  EXPECT_TRUE(scrolls_to_newest(true, 40, 41));
  EXPECT_FALSE(scrolls_to_newest(true, 41, 41));

  EventsColumn column;
  column.resize(400, 200);
  column.show();
  column.set_rows({});
  EXPECT_EQ(column.count_label()->text(), "0");
  EXPECT_TRUE(column.empty_label()->isVisible());
  EXPECT_EQ(column.empty_label()->text(), "No changes yet.");

  column.set_rows(rows(60));
  QScrollBar* bar = column.list()->verticalScrollBar();
  EXPECT_EQ(bar->value(), 0) << "first showing does not scroll";
  bar->setValue(0);
  column.set_rows(rows(61));
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->value(), bar->maximum()) << "a new event brings the newest into view";
  EXPECT_EQ(column.count_label()->text(), "61");
}

TEST(EventsColumnView, OnceTheOldestAreDroppedTheSessionsCountDecidesAndShows) {
  EventsColumn column;
  column.resize(400, 200);
  column.show();
  column.set_rows(rows(60), 60);
  QScrollBar* bar = column.list()->verticalScrollBar();
  bar->setValue(0);
  // As many rows kept as before, one more event in the session.
  column.set_rows(rows(60), 75);
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->value(), bar->maximum()) << "the newest comes into view";
  EXPECT_EQ(column.count_label()->text(), "75");
  EXPECT_EQ(column.list()->model()->rowCount(), 60);
  bar->setValue(0);
  column.set_rows(rows(60), 75);  // nothing new
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->value(), 0);
}

std::shared_ptr<appmodel::LineMonitorState> line_of(int units, bool sensors) {
  session::LineStart start;
  for (int i = 0; i < units; ++i) {
    auto snapshot = rec::snapshot(QString("7FF1:%1").arg(i + 1, 8, 16, QChar('0')).toUpper().toStdString());
    snapshot.identity.device_label = rdm::pid::text::Text::read_back("Unit " + std::to_string(i + 1), 32);
    snapshot.config.start_address = static_cast<std::uint16_t>(1 + i * 10);
    start.baseline.push_back(snapshot);
  }
  start.fail.push_back(text::Sentence("watch-baseline-failed", {}, "7FF1:000000FF did not answer"));
  return std::make_shared<appmodel::LineMonitorState>(start, std::chrono::seconds(2), sensors,
                                                      std::chrono::system_clock::time_point{});
}

// Each warning of the line's views (a unit whose baseline failed, the units
// not answering now or at the end) stands beside the warning symbol, drawn
// in the fault colour, never a "⚠" glyph in its text.
TEST(LineMonitorBodyView, WarningsStandBesideTheWarningSymbolNotAGlyph) {
  const QString glyph(QChar(0x26A0));
  const auto check = [&](QWidget* view, const QString& text) {
    bool found = false;
    for (QLabel* label : view->findChildren<QLabel*>()) {
      if (!label->isVisible()) continue;
      EXPECT_FALSE(label->text().contains(glyph)) << label->text().toStdString();
      if (!label->text().endsWith(text)) continue;
      found = true;
      SymbolImage* mark = nullptr;
      for (SymbolImage* image : label->parentWidget()->findChildren<SymbolImage*>(Qt::FindDirectChildrenOnly))
        if (image->isVisible() && image->symbol() == QStringLiteral("exclamationmark.triangle.fill")) mark = image;
      EXPECT_NE(mark, nullptr) << "no warning symbol beside \"" << label->text().toStdString() << "\"";
      if (mark) {
        EXPECT_LE(mark->mapTo(view, QPoint(0, 0)).x(), label->mapTo(view, QPoint(0, 0)).x());
      }
    }
    EXPECT_TRUE(found) << text.toStdString();
  };
  LineMonitorBody body;
  body.resize(900, 600);
  body.show();
  auto line = line_of(3, false);
  body.set_line(line);
  std::map<std::string, veltrix::tasks::poll::LeanSample> latest;
  for (const auto& uid : line->uids) latest[uid] = rec::sample(1000, uid != line->uids[1]);
  appmodel::TestAccess::set_latest(*line, latest);
  QCoreApplication::processEvents();
  check(&body, QStringLiteral("7FF1:000000FF did not answer"));
  check(&body, QStringLiteral("Not answering: Unit 2"));

  mon::LineSummary summary;
  summary.polls = 3;
  summary.silent_now = {*rdm::Uid::parse("7FF1:00000042")};
  LineSummaryView sheet(summary, nullptr, TemperatureUnit());
  sheet.show();
  QCoreApplication::processEvents();
  check(&sheet, QStringLiteral("Not answering at the end: 7FF1:00000042"));
}

TEST(LineMonitorBodyView, TablesEveryUnitAndNamesTheSilentOnes) {
  LineMonitorBody body;
  body.resize(900, 600);
  body.show();
  auto line = line_of(40, false);
  body.set_line(line);
  EXPECT_EQ(body.units()->model()->columnCount(), 5);
  EXPECT_EQ(body.units()->height(), 1072);
  EXPECT_EQ(body.units()->model()->index(0, 2).data().toString(), "1");
  EXPECT_EQ(body.units()->model()->index(0, 3).data().toString(), "answering") << "never polled: answering";
  EXPECT_EQ(body.failed_texts(), QStringList{"7FF1:000000FF did not answer"});
  EXPECT_FALSE(body.not_answering()->isVisible());

  std::map<std::string, veltrix::tasks::poll::LeanSample> latest;
  for (const auto& uid : line->uids) latest[uid] = rec::sample(1000, uid != line->uids[1] && uid != line->uids[2]);
  appmodel::TestAccess::set_latest(*line, latest);
  QCoreApplication::processEvents();  // the body follows a round's changes in the turn after
  EXPECT_TRUE(body.not_answering()->isVisible());
  EXPECT_TRUE(body.not_answering()->text().endsWith("Not answering: Unit 2 and Unit 3"));
  EXPECT_EQ(body.units()->model()->index(1, 3).data().toString(), "not answering");
  EXPECT_EQ(body.units()->model()->index(1, 0).data(SeverityCellRole).toInt(), static_cast<int>(Severity::Error));

  // A unit that takes no DMX reports 0xFFFF: it reads as such, not as a number.
  auto unaddressed = line_of(2, true);
  auto no_address = std::make_shared<findings::snapshot::DiagnosticSnapshot>(*unaddressed->baselines.begin()->second);
  no_address->config.start_address = 0xFFFF;
  unaddressed->baselines.begin()->second = no_address;
  body.set_line(unaddressed);
  const QModelIndex no_dmx = body.units()->model()->index(0, 2);
  EXPECT_EQ(no_dmx.data().toString(), "no DMX") << "not \"65535\"";
  EXPECT_EQ(no_dmx.data(Qt::AccessibleTextRole).toString(), "No DMX address");
  EXPECT_EQ(body.units()->model()->index(1, 2).data().toString(), "11");
  EXPECT_EQ(body.units()->model()->columnCount(), 6);
  EXPECT_EQ(body.units()->model()->index(0, 5).data().toString(), QString(QChar(0x2014))) << "no sample yet";
  EXPECT_EQ(body.units()->model()->index(0, 5).data(Qt::AccessibleTextRole).toString(), "None");
}

// Each of a round's changes refreshes the body: the same session keeps the
// table's rows and tells it which cells changed; another session, or another
// temperature unit, takes the table anew.
TEST(LineMonitorBodyView, TheSameSessionKeepsTheTablesRows) {
  LineMonitorBody body;
  body.resize(900, 600);
  body.show();
  auto line = line_of(3, false);
  body.set_line(line);
  const int resets = body.table_resets();
  QSignalSpy changed(body.units()->model(), &QAbstractItemModel::dataChanged);
  std::map<std::string, veltrix::tasks::poll::LeanSample> latest;
  for (const auto& uid : line->uids) latest[uid] = rec::sample(1000, uid != line->uids[1]);
  appmodel::TestAccess::set_latest(*line, latest);
  QCoreApplication::processEvents();
  body.set_temperature(TemperatureUnit{});  // the one it shows
  EXPECT_EQ(body.table_resets(), resets);
  EXPECT_GE(changed.count(), 1);
  EXPECT_EQ(body.units()->model()->index(1, 3).data().toString(), "not answering");

  body.set_temperature(TemperatureUnit(TemperatureUnit::Fahrenheit));
  EXPECT_EQ(body.table_resets(), resets + 1);
  body.set_line(line_of(2, true));
  EXPECT_EQ(body.table_resets(), resets + 2);
  EXPECT_EQ(body.units()->model()->rowCount(), 2);
}

// A round sets the record's fields one after another: the body follows
// them once, in the turn after, with all of them.
TEST(LineMonitorBodyView, FollowsARoundsChangesOnceInTheTurnAfter) {
  LineMonitorBody body;
  body.resize(900, 600);
  body.show();
  auto line = line_of(3, false);
  body.set_line(line);
  table_cells_test::ChangedCells changed(body.units()->model());
  using Cells = table_cells_test::ChangedCells::Range;
  std::map<std::string, veltrix::tasks::poll::LeanSample> latest;
  for (const auto& uid : line->uids) latest[uid] = rec::sample(1000, uid != line->uids[0]);
  appmodel::TestAccess::set_latest(*line, latest);
  appmodel::TestAccess::set_polls(*line, 1);
  EXPECT_EQ(changed.take(), std::vector<Cells>{});
  EXPECT_FALSE(body.not_answering()->isVisible());
  QCoreApplication::processEvents();
  EXPECT_EQ(changed.take(), (std::vector<Cells>{{{0, 0}, {0, 0}}, {{0, 3}, {0, 3}}})) << "its dot and its answer, once";
  EXPECT_TRUE(body.not_answering()->isVisible());
  EXPECT_TRUE(body.not_answering()->text().endsWith("Not answering: Unit 1"));
  EXPECT_EQ(body.failed_texts(), QStringList{"7FF1:000000FF did not answer"}) << "kept from the start";
}

// A round tells the table only the cells it changed, each on its own, and
// the table draws those cells again and no other: a unit's new events are
// that one cell, two such units in a row two cells, and a round that changes
// nothing tells and draws nothing. None of them resets the table.
TEST(LineMonitorBodyView, ARoundTellsAndDrawsOnlyTheCellsItChanged) {
  using Drawn = table_cells_test::DrawnCells::Cells;
  LineMonitorBody body;
  body.resize(900, 600);
  body.show();
  auto line = line_of(5, false);
  body.set_line(line);
  QCoreApplication::processEvents();
  const auto settle = &table_cells_test::DrawnCells::settle;
  auto* drawn = new table_cells_test::DrawnCells(body.units());
  settle();
  const QAbstractItemModel* table = body.units()->model();
  Drawn first = drawn->take();
  first.erase(std::unique(first.begin(), first.end()), first.end());
  ASSERT_EQ(first.size(), static_cast<std::size_t>(table->rowCount() * table->columnCount()))
      << "every cell drawn at first";
  QSignalSpy reset(table, &QAbstractItemModel::modelReset);
  table_cells_test::ChangedCells changed(table);
  using Cells = table_cells_test::ChangedCells::Range;
  auto told = [&] { return changed.take(); };
  auto round = [&](std::vector<int> with_events) {
    std::vector<tasks::poll::LineEvent> events;
    for (int unit : with_events) events.push_back(rec::line_event(line->uids[static_cast<std::size_t>(unit)], tasks::poll::DeviceBack{}));
    appmodel::TestAccess::add_events(*line, events);
    appmodel::TestAccess::set_polls(*line, line->polls() + 1);
    settle();
  };

  round({1, 3});  // units 2 and 4: two cells apart
  EXPECT_EQ(told(), (std::vector<Cells>{{{1, 4}, {1, 4}}, {{3, 4}, {3, 4}}}));
  EXPECT_EQ(drawn->take(), (Drawn{{1, 4}, {3, 4}}));
  EXPECT_EQ(table->index(1, 4).data().toInt(), 1);
  EXPECT_EQ(table->index(2, 4).data().toInt(), 0);

  round({});  // a poll that changes no cell
  EXPECT_EQ(told(), std::vector<Cells>{});
  EXPECT_EQ(drawn->take(), Drawn{});

  round({1, 2});  // neighbours: still each cell alone
  EXPECT_EQ(told(), (std::vector<Cells>{{{1, 4}, {1, 4}}, {{2, 4}, {2, 4}}}));
  EXPECT_EQ(drawn->take(), (Drawn{{1, 4}, {2, 4}})) << "and none below or beside them";
  EXPECT_EQ(table->index(1, 4).data().toInt(), 2);

  const int now_width = body.units()->horizontalHeader()->sectionSize(3);
  std::map<std::string, tasks::poll::LeanSample> latest;
  for (const auto& uid : line->uids) latest[uid] = rec::sample(1000, uid != line->uids[4]);
  appmodel::TestAccess::set_latest(*line, latest);
  settle();
  EXPECT_EQ(told(), (std::vector<Cells>{{{4, 0}, {4, 0}}, {{4, 3}, {4, 3}}})) << "its dot and its answer";
  EXPECT_EQ(table->index(4, 3).data().toString(), "not answering");
  // "Now" widens to the silent unit's answer, and every cell is drawn again;
  // the next round with nothing new draws none.
  EXPECT_GT(body.units()->horizontalHeader()->sectionSize(3), now_width);
  drawn->take();
  round({});
  EXPECT_EQ(drawn->take(), Drawn{});
  EXPECT_EQ(reset.count(), 0);
}

// The "Now" column is as wide as its widest cell and its head, as fitted to
// its contents; its cells are one of two (answering or not), so a round
// measures one cell of each kind shown rather than every row of the line.
TEST(LineMonitorBodyView, ARoundMeasuresOneNowCellOfEachKind) {
  struct CountedSizes final : QStyledItemDelegate {
    explicit CountedSizes(QAbstractItemDelegate* cells) : cells(cells) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
      ++sizes;
      return cells->sizeHint(option, index);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
      cells->paint(painter, option, index);
    }
    QAbstractItemDelegate* cells;
    mutable int sizes = 0;
  };
  LineMonitorBody body;
  body.resize(900, 600);
  body.show();
  auto line = line_of(64, false);
  QTableView* table = body.units();
  CountedSizes counted(table->itemDelegate());
  table->setItemDelegateForColumn(3, &counted);
  QHeaderView* header = table->horizontalHeader();
  // The width fitting to the contents gives: every row's cell measured, and the head.
  auto fitted = [&] {
    const int saved = counted.sizes;
    const int width = std::clamp(std::max(static_cast<QAbstractItemView*>(table)->sizeHintForColumn(3),
                                          header->sectionSizeHint(3)),
                                 header->minimumSectionSize(), header->maximumSectionSize());
    counted.sizes = saved;
    return width;
  };
  auto settle = [] {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  };
  auto answers = [&](std::vector<int> silent) {
    std::map<std::string, veltrix::tasks::poll::LeanSample> latest;
    for (std::size_t i = 0; i < line->uids.size(); ++i)
      latest[line->uids[i]] = rec::sample(1000, std::find(silent.begin(), silent.end(), static_cast<int>(i)) == silent.end());
    appmodel::TestAccess::set_latest(*line, latest);
  };

  body.set_line(line);
  settle();
  EXPECT_LE(counted.sizes, 1) << "every unit answers: one kind of cell";
  EXPECT_EQ(header->sectionSize(3), fitted());
  const int answering_width = header->sectionSize(3);

  counted.sizes = 0;
  answers({5, 40});
  settle();
  EXPECT_LE(counted.sizes, 2) << "one answering cell, one silent";
  EXPECT_EQ(header->sectionSize(3), fitted());
  EXPECT_GT(header->sectionSize(3), answering_width) << "\"not answering\" and its mark are wider";
  EXPECT_EQ(table->model()->index(40, 3).data().toString(), "not answering");

  counted.sizes = 0;
  appmodel::TestAccess::set_polls(*line, line->polls() + 1);  // a round that changes no cell
  settle();
  EXPECT_LE(counted.sizes, 2);

  counted.sizes = 0;
  answers({});
  settle();
  EXPECT_LE(counted.sizes, 1);
  EXPECT_EQ(header->sectionSize(3), answering_width) << "back to the answering cells' width";
  EXPECT_EQ(header->sectionSize(3), fitted());
  table->setItemDelegateForColumn(3, nullptr);
}

// A session's summary opening as a sheet over the window, or closing, does
// not draw the trend chart again (a graphics view draws its whole scene on
// each change of the window's activation), and it would draw the same.
TEST(TrendChartView, ASheetOverTheWindowDrawsTheChartNoMore) {
  QWidget window;
  auto* chart = new SensorTrendChart(&window);
  chart->resize(640, 300);
  window.resize(700, 400);
  auto* elsewhere = new QLineEdit(&window);
  elsewhere->move(0, 350);
  TrendChartInputs in;
  in.name = "Lamp";
  in.trend = SensorTrend({{0, 40, 0}, {2, 42, 0}, {4, 41, 1}, {5, 43, 1}});
  in.normal = {30, 50};
  in.unit = "°C";
  in.end_seconds = 5;
  chart->set_inputs(in);
  window.show();
  window.activateWindow();
  elsewhere->setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(window.isActiveWindow());
  QWidget* viewport = chart->chart_view()->viewport();
  const QImage before = viewport->grab().toImage();
  EventCount paints(QEvent::Paint);
  paints.watch(viewport);

  QDialog sheet(&window);
  sheet.open();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_FALSE(window.isActiveWindow());
  EXPECT_EQ(paints.count, 0);
  sheet.close();
  QCoreApplication::processEvents();
  EXPECT_EQ(paints.count, 0);
  paints.unwatch(viewport);
  EXPECT_EQ(viewport->grab().toImage(), before);
}

// A session's summary opens as a sheet over the window, and the window is
// no longer the active one: the line's table and its events are not drawn
// again for that (Qt's item views draw their whole viewport on every change
// of the window's activation), and would draw the same if they were.
TEST(LineMonitorBodyView, ASheetOverTheWindowDrawsTheTableAndEventsNoMore) {
  QWidget window;
  auto* body = new LineMonitorBody(&window);
  body->resize(900, 600);
  window.resize(900, 600);
  // The focus elsewhere: a view losing it is drawn again for its frame.
  auto* elsewhere = new QLineEdit(&window);
  elsewhere->move(0, 600);
  auto line = line_of(30, true);
  std::vector<tasks::poll::LineEvent> events;
  for (const auto& uid : line->uids) events.push_back(rec::line_event(uid, tasks::poll::DeviceBack{}));
  appmodel::TestAccess::add_events(*line, events);
  body->set_line(line);
  window.show();
  window.activateWindow();
  elsewhere->setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(window.isActiveWindow());
  ASSERT_EQ(QApplication::focusWidget(), elsewhere);
  auto* list = body->findChild<QListView*>();
  ASSERT_TRUE(list && list->isVisible());
  const QImage table_before = body->units()->grab().toImage();
  const QImage list_before = list->grab().toImage();
  EventCount paints(QEvent::Paint);
  for (QWidget* part : {body->units()->viewport(), body->units()->horizontalHeader()->viewport(), list->viewport()})
    paints.watch(part);

  QDialog sheet(&window);
  sheet.open();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_FALSE(window.isActiveWindow());
  EXPECT_EQ(paints.count, 0);
  EXPECT_EQ(body->units()->grab().toImage(), table_before);
  EXPECT_EQ(list->grab().toImage(), list_before);
  sheet.close();
  for (QWidget* part : {body->units()->viewport(), body->units()->horizontalHeader()->viewport(), list->viewport()})
    paints.unwatch(part);
}

// The summary's heads are as large as its rows at the largest text size,
// also where the desktop gives headers a smaller font of their own (the
// heads had stayed at actual size over rows twice as large).
TEST(SummarySheets, TheHeadsFollowTheTextSizeOverADesktopsHeaderFont) {
  QFont small(QStringLiteral("DejaVu Sans"));
  small.setPixelSize(9);
  QApplication::setFont(small, "QHeaderView");
  mon::SessionSummary s;
  s.uid = *rdm::Uid::parse("7FF1:00000042");
  s.sensors = {mon::SensorStats{0, 1, "Lamp", "°C", 20, 40, 30, 35, Severity::Warning, 48}};
  QWidget window;
  window.setProperty("textScale", 2.0);
  SummaryView sheet(s, nullptr, TemperatureUnit(TemperatureUnit::Celsius), &window);
  sheet.show();
  auto* table = sheet.findChild<QTableView*>();
  ASSERT_TRUE(table);
  EXPECT_EQ(QFontInfo(table->horizontalHeader()->font()).pixelSize(),
            QFontInfo(ScaledFont{TextStyle::Body}.font(2.0)).pixelSize());
  QApplication::setFont(QApplication::font());  // the application's font again clears the headers' own
}

// Under a 12 pt desktop font of another family every column of the
// summary's sensors holds its head and its cells whole, at both ends of the
// text size (the sensor's name had been cut at the widths chosen for a
// 13 px body: "LED board temperat…").
TEST(SummarySheets, TheSensorsColumnsHoldTheirTextsUnderALargerDesktopFont) {
  const QFont before = QApplication::font();
  QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 12));
  mon::SessionSummary s;
  s.uid = *rdm::Uid::parse("7FF1:00000042");
  s.sensors = {mon::SensorStats{0, 1, "LED board temperature", "°C", 63, 63, 63, 63, Severity::Ok, 13},
               mon::SensorStats{0, 3, "Head fan speed", "rpm", 2150, 3400, 2685.7, 2200, Severity::Ok, 13}};
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    QWidget window;
    window.setProperty("textScale", scale);
    SummaryView sheet(s, nullptr, TemperatureUnit(TemperatureUnit::Celsius), &window);
    sheet.show();
    auto* table = sheet.findChild<QTableView*>();
    ASSERT_TRUE(table);
    const QAbstractItemView* cells = table;
    for (int column = 1; column <= 5; ++column) {
      EXPECT_GE(table->columnWidth(column), cells->sizeHintForColumn(column)) << "column " << column;
      EXPECT_GE(table->columnWidth(column), table->horizontalHeader()->sectionSizeHint(column))
          << "the head of column " << column;
    }
  }
  QApplication::setFont(before);
}

TEST(SummarySheets, ShowTheirParts) {
  mon::SessionSummary s;
  s.uid = *rdm::Uid::parse("7FF1:00000042");
  s.duration_ms = 95'000;
  s.polls = 48;
  s.sensors = {mon::SensorStats{0, 1, "Lamp", "°C", 20, 40, 30, 35, Severity::Warning, 48}};
  SummaryView sheet(s, nullptr, TemperatureUnit(TemperatureUnit::Fahrenheit));
  sheet.show();
  auto* table = sheet.findChild<QTableView*>();
  ASSERT_TRUE(table);
  EXPECT_EQ(table->height(), 58);
  EXPECT_EQ(table->model()->index(0, 2).data().toString(), "68");
  EXPECT_EQ(table->model()->index(0, 5).data().toString(), "95 °F");
  EXPECT_FALSE(table->model()->index(0, 6).data(SparklineCellRole).isValid()) << "no monitor, no trend";
  const auto labels = sheet.findChildren<QLabel*>();
  auto shows = [&](const QString& text) {
    return std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == text; });
  };
  EXPECT_TRUE(shows("No changes during the session."));
  EXPECT_FALSE(shows("Reply time")) << "no round trip, no grid";
  EXPECT_FALSE(shows("Still active"));

  mon::LineSummary line;
  line.polls = 30;
  line.duration_ms = 61'500;
  line.fixtures = {s};
  line.silent_now = {s.uid};
  LineSummaryView line_sheet(line, nullptr, TemperatureUnit());
  line_sheet.show();
  const auto line_labels = line_sheet.findChildren<QLabel*>();
  EXPECT_TRUE(std::any_of(line_labels.begin(), line_labels.end(), [](QLabel* l) {
    return l->text().endsWith("Not answering at the end: 7FF1:00000042");
  }));
  EXPECT_EQ(line_sheet.findChild<QTableView*>()->model()->index(0, 1).data().toString(), "7FF1:00000042");
}

// On a laptop's screen (a room 736 high under a 32 px panel) the session's
// sheets open whole at every text size: no wider than the screen, their
// Close inside, what does not fit scrolling between the title and Close.
TEST(SummarySheets, OpenWholeOnALaptopScreenAtEveryTextSize) {
  const QRect laptop(0, 32, 1366, 736);
  const ScreenRoomForTests room(laptop);
  mon::SessionSummary s;
  s.uid = *rdm::Uid::parse("7FF1:00000042");
  s.duration_ms = 95'000;
  s.polls = 48;
  for (int n = 0; n < 24; ++n)
    s.sensors.push_back(mon::SensorStats{0, static_cast<std::uint8_t>(n), "Lamp", "°C", 20, 40, 30, 35, Severity::Ok, 48});
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    QWidget window;
    window.setProperty("textScale", scale);
    SummaryView sheet(s, nullptr, TemperatureUnit(), &window);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QCoreApplication::processEvents();
    EXPECT_LE(sheet.frameGeometry().width(), laptop.width());
    EXPECT_LE(sheet.frameGeometry().height(), laptop.height());
    QPushButton* close = nullptr;
    for (auto* button : sheet.findChildren<QPushButton*>())
      if (button->text().remove('&') == "Close") close = button;
    ASSERT_TRUE(close);
    EXPECT_TRUE(sheet.rect().contains(QRect(close->mapTo(&sheet, QPoint(0, 0)), close->size())))
        << "Close cut off at " << sheet.width() << "×" << sheet.height();
  }
}

// On a full-HD screen at the largest text size a long summary takes the
// screen's height for what scrolls, not the height it has at actual size
// (it had kept 620 px for rows twice as tall, and scrolled past the half
// of them with the screen's lower half free).
TEST(SummarySheets, ALongSummaryTakesTheScreensHeightAtTheLargestTextSize) {
  const QRect full_hd(0, 0, 1920, 1080);
  const ScreenRoomForTests room(full_hd);
  mon::SessionSummary s;
  s.uid = *rdm::Uid::parse("7FF1:00000042");
  for (int n = 0; n < 24; ++n)
    s.sensors.push_back(mon::SensorStats{0, static_cast<std::uint8_t>(n), "Lamp", "°C", 20, 40, 30, 35, Severity::Ok, 48});
  QWidget window;
  window.setProperty("textScale", 2.0);
  SummaryView sheet(s, nullptr, TemperatureUnit(), &window);
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  QCoreApplication::processEvents();
  auto* scroll = sheet.findChild<ContentScroll*>();
  ASSERT_TRUE(scroll);
  EXPECT_GT(scroll->height(), 620) << "what scrolls keeps its actual-size height";
  EXPECT_LE(sheet.frameGeometry().height(), full_hd.height());
}

// A long line's sheet opens with its first events and takes the rest a
// batch per turn of the event loop, never more, until it holds every one in
// the summary's order, each as it is written when built at once.
TEST(SummarySheets, ALongLinesEventsComeABatchPerTurn) {
  auto line = line_of(64, false);
  mon::LineSummary summary;
  summary.polls = 4;
  summary.duration_ms = 1'000;
  summary.started_ms = 1'000'000;
  for (const auto& uid : line->uids) {
    mon::SessionSummary unit;
    unit.uid = *rdm::Uid::parse(uid);
    summary.fixtures.push_back(unit);
    for (int i = 0; i < 3; ++i)
      summary.events.push_back(rec::line_event(uid, tasks::poll::DeviceBack{}, 1'001'000 + 500 * static_cast<std::uint64_t>(i)));
  }
  ASSERT_GT(summary.events.size(), 2 * LineSummaryView::kEventsPerTurn);
  const TemperatureUnit celsius;
  LineSummaryView sheet(summary, line, celsius);
  sheet.show();
  auto* list = sheet.findChild<QListView*>();
  ASSERT_TRUE(list);
  QAbstractItemModel* events = list->model();
  const auto first = static_cast<std::size_t>(events->rowCount());
  EXPECT_GT(first, 0U) << "the first events at once";
  EXPECT_LE(first, LineSummaryView::kEventsPerTurn);
  EXPECT_FALSE(sheet.settled());
  EXPECT_EQ(sheet.findChild<QTableView*>()->model()->rowCount(), 64) << "every unit's row from the start";

  QSignalSpy inserted(events, &QAbstractItemModel::rowsInserted);
  for (int turn = 0; turn < 50 && !sheet.settled(); ++turn) QCoreApplication::processEvents();
  ASSERT_TRUE(sheet.settled());
  for (const auto& args : inserted) {
    const int from = args[1].toInt();
    const int to = args[2].toInt();
    EXPECT_LE(static_cast<std::size_t>(to - from + 1), LineSummaryView::kEventsPerTurn);
  }
  ASSERT_EQ(static_cast<std::size_t>(events->rowCount()), summary.events.size());
  for (std::size_t i = 0; i < summary.events.size(); ++i) {
    const auto& event = summary.events[i];
    const EventRowData at_once = line_event_row(event, QString::fromStdString(line->name(event.uid.to_string())),
                                                static_cast<double>(summary.started_ms) / 1000.0, celsius);
    const QModelIndex row = events->index(static_cast<int>(i), 0);
    EXPECT_EQ(row.data().toString(), at_once.text) << i;
    EXPECT_EQ(row.data(EventListModel::TimeRole).toString(), at_once.time) << i;
    EXPECT_EQ(row.data(EventListModel::NameRole).toString(), at_once.name) << i;
  }
}

}  // namespace monitor_views_test
}  // namespace veltrix::ui
