// The monitor pane offscreen on a model whose records the test sets: the
// body it picks, the summary sheet opening by itself, a line session turning
// the pane to the line, the pane's choices kept across units, and the load
// banner counting down on the model's clock.

#include "monitor/changed_cells.hpp"
#include "monitor/drawn_cells.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/ui/monitor/monitor_view.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QtCore/QEvent>
#include <QtTest/QSignalSpy>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QApplication>
#include <QtGui/QHelpEvent>

#include "model_fixture.hpp"
#include "toolbox/cut_cells.hpp"
#include "toolbox/large_desktops.hpp"
#include "../toolbox/event_count.hpp"
#include "toolbox/tab_round.hpp"
#include "monitor/monitor_records.hpp"
#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/client/format/format.hpp"
#include "veltrix/ui/monitor/event_list.hpp"
#include "veltrix/ui/monitor/line_monitor_body.hpp"
#include "veltrix/ui/monitor/line_summary_view.hpp"
#include "veltrix/ui/monitor/live_sensors.hpp"
#include "veltrix/ui/monitor/load_banner.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "toolbox/marks_in_look.hpp"
#include "veltrix/ui/monitor/load_report_section.hpp"
#include "veltrix/ui/monitor/sensor_trend_chart.hpp"
#include "veltrix/ui/monitor/monitor_cells.hpp"
#include "veltrix/ui/monitor/sensor_sparkline.hpp"
#include "veltrix/ui/monitor/session_summary_view.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/empty_state.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace monitor_view_test {

using namespace std::chrono_literals;
namespace rec = appmodel::monitor_test;
constexpr const char* kUnit = "7FF1:00000042";
constexpr const char* kOther = "7FF1:00000043";

class MonitorViewTest : public ::testing::Test {
 protected:
  appmodel::ModelServicesForTest services;
  appmodel::AppModel model{services.services()};
  QStringList help;
  MonitorView view{model.facts(), model.monitor_model(), model.output_facts(), model.agent_model(),
                   model.services(), [this](const QString& topic) { help << topic; }};

  void SetUp() override {
    view.set_uid(kUnit);
    view.resize(1000, 700);
    view.show();
  }

  std::shared_ptr<appmodel::MonitorState> unit_session(const std::string& uid, std::chrono::milliseconds interval = 2s) {
    auto baseline = rec::snapshot(uid);
    baseline.sensors = {rec::reading(1, "Lamp", 40, {20, 60}, true), rec::reading(2, "Base", 30)};
    auto state = std::make_shared<appmodel::MonitorState>(
        uid, std::make_shared<const findings::snapshot::DiagnosticSnapshot>(baseline), interval);
    appmodel::TestAccess::set_running(*state, true);
    return state;
  }

  // This unit monitored with four sensors whose names are long at a large
  // text size, shown in the pane.
  void show_long_names() {
    auto baseline = rec::snapshot(kUnit);
    baseline.sensors = {rec::reading(1, "Head temperature", 40, {20, 60}, true),
                        rec::reading(2, "LED board temperature", 38, {10, 70}, true),
                        rec::reading(3, "Head fan speed", 2150), rec::reading(4, "Base PCB temperature", 44)};
    for (auto& sensor : baseline.sensors) sensor.unit = sensor.number == 3 ? "rpm" : "°C";
    auto state = std::make_shared<appmodel::MonitorState>(
        kUnit, std::make_shared<const findings::snapshot::DiagnosticSnapshot>(baseline), 2s);
    appmodel::TestAccess::set_running(*state, true);
    appmodel::TestAccess::set_monitor(model.monitor_model(), state);
  }
};

TEST_F(MonitorViewTest, PicksItsBodyAndShowsOnlyThisUnitsSession) {
  EXPECT_EQ(view.content(), MonitorContent::Empty);
  EXPECT_EQ(view.empty_state()->title(), "Not monitoring");
  EXPECT_TRUE(view.start_button()->isVisible());

  appmodel::TestAccess::set_monitor(model.monitor_model(), unit_session(kOther));
  QCoreApplication::processEvents();  // the pane follows its model in the turn after
  EXPECT_EQ(view.content(), MonitorContent::Empty) << "another unit's session stays out of this pane";
  EXPECT_TRUE(view.start_button()->isVisible());

  appmodel::TestAccess::set_agent_monitor_uids(model.agent_model(), {kUnit});
  QCoreApplication::processEvents();
  EXPECT_EQ(view.empty_state()->title(), "An assistant is watching");
  appmodel::TestAccess::set_agent_monitor_uids(model.agent_model(), {});

  auto mine = unit_session(kUnit);
  appmodel::TestAccess::set_monitor(model.monitor_model(), mine);
  QCoreApplication::processEvents();
  EXPECT_EQ(view.content(), MonitorContent::UnitView);
  EXPECT_TRUE(view.stop_button()->isVisible());
  EXPECT_TRUE(view.load_button()->isVisible());
  EXPECT_EQ(view.sensors()->table()->model()->rowCount(), 2);
  EXPECT_EQ(view.sensors()->charted(), 1) << "no choice: the first of the worst";
  EXPECT_TRUE(view.status()->text().startsWith("0 polls · since "));
}

// However narrow the pane at the largest text size, the controls carry on
// onto further lines rather than cut one: each shows whole inside the bar,
// the pickers at their widths times the scale, and the polls status whole
// on the line it lands on.
TEST_F(MonitorViewTest, TheControlsStayWholeAtTheLargestTextSize) {
  services.settings->set(appmodel::setting_keys::kTextScale, 2.0);
  TextSizeRoot root(model.facts());
  appmodel::TestAccess::set_monitor(model.monitor_model(), unit_session(kUnit));
  auto* controls = view.findChild<QWidget*>("monitorControls");
  ASSERT_TRUE(controls);
  EXPECT_EQ(view.interval_picker()->width(), 260);
  for (const int width : {1000, 660, 480}) {
    SCOPED_TRACE(width);
    view.resize(width, 700);
    QCoreApplication::processEvents();
    int shown = 0;
    for (QWidget* part : controls->findChildren<QWidget*>()) {
      if (!part->isVisibleTo(controls) || !(qobject_cast<QAbstractButton*>(part) || qobject_cast<QComboBox*>(part)))
        continue;
      ++shown;
      const QRect at(part->mapTo(controls, QPoint(0, 0)), part->size());
      EXPECT_TRUE(controls->rect().contains(at)) << part->metaObject()->className() << " " << part->accessibleName().toStdString();
      EXPECT_GE(part->width(), part->sizeHint().width()) << part->metaObject()->className();
    }
    EXPECT_GE(shown, 6) << "the scopes, the interval, Stop, Put Under Load…, help";
    QLabel* status = view.status();
    ASSERT_TRUE(status->text().startsWith("0 polls · since "));
    EXPECT_GE(status->width(), status->fontMetrics().horizontalAdvance(status->text()));
    EXPECT_TRUE(controls->rect().contains(QRect(status->mapTo(controls, QPoint(0, 0)), status->size())));
  }
}

// Under a large desktop font the scope's segments and the interval are as
// much wider as their words: "This fixture | Whole line" and "2 s" show
// whole (the picker had stayed 200 times the text size and cut both).
TEST_F(MonitorViewTest, AtALargeDesktopFontTheScopesAndTheIntervalAreWhole) {
  TextSizeRoot root(model.facts());
  appmodel::TestAccess::set_monitor(model.monitor_model(), unit_session(kUnit));
  view.resize(1400, 800);
  for (const testing_desktops::LargeDesktop& desktop : testing_desktops::kLargeDesktops) {
    SCOPED_TRACE(desktop.name());
    const testing_cells::DesktopFont font(desktop.font());
    services.settings->set(appmodel::setting_keys::kTextScale, desktop.scale);
    root.refresh();
    QCoreApplication::processEvents();
    for (const char* name : {"scopeFixture", "scopeLine"}) {
      auto* segment = view.findChild<QAbstractButton*>(QString::fromLatin1(name));
      ASSERT_NE(segment, nullptr) << name;
      EXPECT_EQ(testing_desktops::cut_of(segment), "") << name;
      EXPECT_GE(segment->width(), segment->fontMetrics().horizontalAdvance(segment->text())) << name;
    }
    EXPECT_EQ(testing_desktops::cut_of(view.interval_picker()), "");
  }
}

// The symbols of Start, Stop, Put Under Load… and help are as much larger
// as the text, at every size and as it changes (the run buttons' had kept
// the style's 16 beside words twice as tall).
TEST_F(MonitorViewTest, TheControlsSymbolsGrowWithTheText) {
  TextSizeRoot root(model.facts());
  appmodel::TestAccess::set_monitor(model.monitor_model(), unit_session(kUnit));
  auto* controls = view.findChild<QWidget*>("monitorControls");
  ASSERT_TRUE(controls);
  for (const double scale : {2.0, 1.5, 1.0, 0.85}) {
    SCOPED_TRACE(scale);
    services.settings->set(appmodel::setting_keys::kTextScale, scale);
    root.refresh();
    QCoreApplication::processEvents();
    QStringList symbols;
    for (QAbstractButton* button : controls->findChildren<QAbstractButton*>()) {
      if (!button->property("symbol").isValid()) continue;
      symbols << button->property("symbol").toString();
      EXPECT_EQ(button->iconSize(), QSize(1, 1) * static_cast<int>(std::lround(16 * scale)))
          << button->property("symbol").toString().toStdString();
    }
    symbols.sort();
    EXPECT_EQ(symbols.join(' ').toStdString(), "bolt.fill play.fill questionmark.circle stop.fill");
  }
}

// The scroll area nearest above `widget`.
QScrollArea* scroll_above(QWidget* widget) {
  for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(up)) return area;
  return nullptr;
}

// At the largest text size the live sensors show whole in a wide pane and
// in the narrow one beside the fixture list of the default window: every
// row in view above the sideways scroll bar, row heights that hold the
// text, each value column at least its content and the trend at least 80
// times the scale; the name takes its whole width (170 times the scale at
// least) where the pane has it, and in the narrow pane gives way down to
// 100 times the scale (its long names ending in "…") before the table
// scrolls sideways, so the trend is not the column out of sight. Neither
// asks the window for more room than the controls: the pane's body
// scrolls inside instead.
TEST_F(MonitorViewTest, TheSensorsShowWholeAtTheLargestTextSizeInAWideAndANarrowPane) {
  services.settings->set(appmodel::setting_keys::kTextScale, 2.0);
  TextSizeRoot root(model.facts());
  show_long_names();
  QTableView* table = view.sensors()->table();
  QHeaderView* header = table->horizontalHeader();
  for (const int width : {1800, 656}) {
    SCOPED_TRACE(width);
    view.resize(width, 700);
    QCoreApplication::processEvents();
    EXPECT_LE(view.minimumSizeHint().width(), 656);
    const int rows = table->model()->rowCount();
    ASSERT_EQ(rows, 4);
    EXPECT_GE(table->rowHeight(0), table->fontMetrics().height());
    EXPECT_LE(table->rowViewportPosition(rows - 1) + table->rowHeight(rows - 1), table->viewport()->height())
        << "the last row above the table's edge and its scroll bar";
    const auto content = [&](int c) {
      return std::max(header->sectionSizeHint(c), static_cast<QAbstractItemView*>(table)->sizeHintForColumn(c));
    };
    for (int c = 2; c < 6; ++c) EXPECT_GE(header->sectionSize(c), content(c)) << c;
    EXPECT_GE(header->sectionSize(5), 160);
    const bool scrolls = header->length() > table->viewport()->width();
    if (width > 1000) {
      EXPECT_GE(header->sectionSize(1), std::max(340, content(1))) << "the name whole in the wide pane";
      EXPECT_FALSE(scrolls) << "all in view in the wide pane";
    } else {
      EXPECT_GE(header->sectionSize(1), 200);
      EXPECT_LT(header->sectionSize(1), content(1)) << "the long names give way in the narrow pane";
      if (scrolls) {
        EXPECT_EQ(header->sectionSize(1), 200) << "scrolled only once the name is at its least";
      }
    }
    EXPECT_EQ(table->horizontalScrollBar()->isVisible(), scrolls);
    if (scrolls) {
      EXPECT_GE(table->horizontalScrollBar()->maximum(), header->length() - table->viewport()->width());
    }
    // The chart's heading: the name whole or ending in an ellipsis, the
    // legend beside it or under it, both inside the chart.
    SensorTrendChart* chart = view.sensors()->chart();
    ASSERT_TRUE(chart->isVisible());
    for (QWidget* part : {static_cast<QWidget*>(chart->name_label()), chart->legend()}) {
      const QRect at(part->mapTo(chart, QPoint(0, 0)), part->size());
      EXPECT_TRUE(chart->rect().contains(at)) << part->metaObject()->className();
      EXPECT_GE(part->width(), part == chart->legend() ? part->sizeHint().width() : 1);
    }
    auto* name = static_cast<ElidedLabel*>(chart->name_label());
    EXPECT_EQ(name->text(), "Head temperature");
    EXPECT_LE(name->fontMetrics().horizontalAdvance(name->shown_text()), name->contentsRect().width());
    EXPECT_TRUE(name->shown_text() == name->text() || name->shown_text().endsWith(QStringLiteral("…")));
  }
}

// A sensor's name cut short in the narrow pane at a large text size has
// its whole name as its tooltip; a name that stands whole has none, and the
// "Now" cell keeps its own.
TEST_F(MonitorViewTest, ACutSensorNameHasItsWholeNameAsItsTooltip) {
  services.settings->set(appmodel::setting_keys::kTextScale, 2.0);
  TextSizeRoot root(model.facts());
  show_long_names();
  QTableView* table = view.sensors()->table();
  QHeaderView* header = table->horizontalHeader();
  const auto tip_at = [&](int row, int column) {
    QToolTip::hideText();
    const QRect cell = table->visualRect(table->model()->index(row, column));
    QHelpEvent event(QEvent::ToolTip, cell.center(), table->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(table->viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  for (const int width : {1800, 656}) {
    SCOPED_TRACE(width);
    view.resize(width, 700);
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    for (int row = 0; row < table->model()->rowCount(); ++row) {
      const QString name = table->model()->index(row, 1).data().toString();
      // Clearly cut or clearly whole (the cell's own margins aside).
      const int advance = table->fontMetrics().horizontalAdvance(name);
      const bool cut = advance > header->sectionSize(1) + 4, whole = advance + 24 < header->sectionSize(1);
      const QString tip = tip_at(row, 1);
      if (cut) {
        EXPECT_TRUE(tip.contains(name)) << name.toStdString() << " is cut with the tooltip \"" << tip.toStdString() << "\"";
      }
      if (whole) {
        EXPECT_TRUE(tip.isEmpty()) << name.toStdString() << " stands whole with the tooltip " << tip.toStdString();
      }
      if (width < 1000 && row == 1) {
        EXPECT_TRUE(cut) << "the long names give way in the narrow pane";
      }
      if (width > 1000) {
        EXPECT_TRUE(whole) << name.toStdString() << " whole in the wide pane";
      }
    }
  }
  QToolTip::hideText();
}

// The sensor chart stands under a divider below the table; a fixture that
// stops answering is said under the chart beside the warning symbol (never
// a "⚠" glyph in the text), and the word goes when it answers again.
TEST_F(MonitorViewTest, TheChartStandsUnderADividerAndASilentFixtureBesideTheWarningSymbol) {
  auto state = unit_session(kUnit);
  appmodel::TestAccess::set_monitor(model.monitor_model(), state);
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  LiveSensors* sensors = view.sensors();
  QTableView* table = sensors->table();
  SensorTrendChart* chart = sensors->chart();
  ASSERT_TRUE(chart->isVisible());
  const int table_bottom = table->mapTo(sensors, QPoint(0, table->height())).y();
  const int chart_top = chart->mapTo(sensors, QPoint(0, 0)).y();
  int dividers = 0;
  for (QFrame* frame : sensors->findChildren<QFrame*>()) {
    if (!frame->isVisible() || frame->frameShape() != QFrame::HLine) continue;
    const int y = frame->mapTo(sensors, QPoint(0, 0)).y();
    if (y >= table_bottom && y < chart_top) ++dividers;
  }
  EXPECT_EQ(dividers, 1) << "between the table and the chart";

  const auto said = [&] {
    for (QLabel* label : sensors->findChildren<QLabel*>())
      if (label->isVisible() && label->text().contains(QStringLiteral("Fixture not responding"))) return label;
    return static_cast<QLabel*>(nullptr);
  };
  for (const bool responded : {false, true, false}) {
    SCOPED_TRACE(responded);
    appmodel::TestAccess::set_latest(*state, rec::sample(1'002'000, responded));
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    QLabel* label = said();
    EXPECT_EQ(label == nullptr, responded);
    if (!label) continue;
    EXPECT_EQ(label->text(), QStringLiteral("Fixture not responding")) << "no glyph in the text";
    bool marked = false;
    for (SymbolImage* image : label->parentWidget()->findChildren<SymbolImage*>())
      if (image->isVisible() && image->symbol() == QStringLiteral("exclamationmark.triangle.fill")) marked = true;
    EXPECT_TRUE(marked) << "no warning symbol beside it";
  }
}

// Where the pane cannot hold the sensors and the events side by side at
// their least widths (the largest text size beside the fixture list of the
// default window) the sensors and their chart sit above the events and the
// pane's body needs no sideways scroll; at actual size in the default
// window and at the largest in a wide one they stay side by side.
TEST_F(MonitorViewTest, TheColumnsStackWhereThePaneIsNarrowForThemSideBySide) {
  show_long_names();
  auto* room = view.findChild<QScrollArea*>("monitorRoom");
  ASSERT_NE(room, nullptr);
  TextSizeRoot root(model.facts());
  const struct {
    double scale;
    int width;
    bool stacked;
  } cases[] = {{2.0, 656, true}, {1.0, 836, false}, {2.0, 1800, false}, {2.0, 656, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.scale << " in " << c.width);
    services.settings->set(appmodel::setting_keys::kTextScale, c.scale);
    root.refresh();
    view.resize(c.width, 700);
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(view.columns_stacked(), c.stacked);
    EXPECT_EQ(room->horizontalScrollBar()->maximum(), 0) << "no sideways scroll in the pane";
    auto* events = view.findChild<QWidget*>("eventsColumn");
    ASSERT_NE(events, nullptr);
    for (QWidget* part : {static_cast<QWidget*>(view.sensors()), events}) {
      const QRect at(part->mapTo(room->viewport(), QPoint(0, 0)), part->size());
      EXPECT_GE(at.left(), 0);
      EXPECT_LE(at.right(), room->viewport()->width() - 1) << part->metaObject()->className();
    }
    if (c.stacked) {
      EXPECT_GE(events->mapTo(room->widget(), QPoint(0, 0)).y(),
                view.sensors()->mapTo(room->widget(), QPoint(0, 0)).y() + view.sensors()->height())
          << "the events under the sensors and their chart";
    } else {
      EXPECT_GE(view.sensors()->width(), view.sensors()->whole_width()) << "the sensors whole beside the events";
    }
  }
}

// The whole line's table, the worst sensor beside the rest, at the largest
// text size in a narrow pane: the units stand above the events and the
// columns give way (the worst sensor down to its sparkline) before the
// column scrolls sideways, and then only as far as the worst sensor's edge.
TEST_F(MonitorViewTest, TheLinesWorstSensorIsInReachAtTheLargestTextSize) {
  services.settings->set(appmodel::setting_keys::kTextScale, 2.0);
  TextSizeRoot root(model.facts());
  session::LineStart start;
  start.baseline = {rec::snapshot(kUnit), rec::snapshot(kOther)};
  auto line = std::make_shared<appmodel::LineMonitorState>(start, 2s, true, std::chrono::system_clock::time_point{});
  appmodel::TestAccess::set_line_monitor(model.monitor_model(), line);
  appmodel::TestAccess::set_running(*line, true);
  ASSERT_EQ(view.content(), MonitorContent::LineBody);
  view.resize(656, 700);
  QCoreApplication::processEvents();
  EXPECT_LE(view.minimumSizeHint().width(), 656);
  QTableView* table = view.line_body()->units();
  QHeaderView* header = table->horizontalHeader();
  ASSERT_EQ(header->count(), 6);
  EXPECT_TRUE(view.line_body()->stacked());
  EXPECT_GE(header->sectionSize(5), 4 + 70 + 6) << "the sparkline whole";
  QScrollArea* column = scroll_above(table);
  ASSERT_NE(column, nullptr);
  if (column->horizontalScrollBar()->maximum() > 0) {
    EXPECT_LT(header->sectionSize(5), 240) << "scrolled before the worst sensor gave way";
  }
  column->horizontalScrollBar()->setValue(column->horizontalScrollBar()->maximum());
  QCoreApplication::processEvents();
  const int right = header->sectionViewportPosition(5) + header->sectionSize(5);
  const QPoint end = table->viewport()->mapTo(column->viewport(), QPoint(right, 0));
  EXPECT_LE(end.x(), column->viewport()->width()) << "the worst sensor's right edge in view";
  EXPECT_GE(end.x() - header->sectionSize(5), 0);
}

// At actual size in a pane with room for both, the whole line's table has
// all its columns in view, the worst sensor included: the events column
// gives up what it has beyond its least width first (it had kept about 95
// spare pixels while the worst sensor sat behind a sideways scroll).
TEST_F(MonitorViewTest, TheEventsColumnGivesWayBeforeTheLinesTableScrolls) {
  session::LineStart start;
  start.baseline = {rec::snapshot(kUnit), rec::snapshot(kOther)};
  auto line = std::make_shared<appmodel::LineMonitorState>(start, 2s, true, std::chrono::system_clock::time_point{});
  appmodel::TestAccess::set_line_monitor(model.monitor_model(), line);
  appmodel::TestAccess::set_running(*line, true);
  ASSERT_EQ(view.content(), MonitorContent::LineBody);
  QTableView* table = view.line_body()->units();
  QScrollArea* column = scroll_above(table);
  ASSERT_NE(column, nullptr);
  QWidget* events = view.line_body()->events();
  const int events_least = events->minimumWidth();
  const int room = table->minimumWidth() + events_least + 40;
  view.resize(room, 700);
  for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(column->horizontalScrollBar()->maximum(), 0) << "the worst sensor in view without scrolling";
  EXPECT_GE(events->width(), events_least);
}

// The pane follows many of the model's changes; the sensors' table takes new
// rows (a reset, which lays the whole table out again) only when they differ
// from the rows it shows.
TEST_F(MonitorViewTest, TheSensorsTableTakesOnlyRowsItDoesNotShowYet) {
  appmodel::TestAccess::set_monitor(model.monitor_model(), unit_session(kUnit));
  LiveSensors* sensors = view.sensors();
  const int resets = sensors->table_resets();
  const int draws = sensors->chart()->draws();
  appmodel::TestAccess::set_agent_monitor_uids(model.agent_model(), {kUnit});
  appmodel::TestAccess::set_agent_monitor_uids(model.agent_model(), {});
  sensors->set_chosen(2);
  EXPECT_EQ(sensors->table_resets(), resets);
  EXPECT_EQ(sensors->charted(), 2);
  ASSERT_EQ(sensors->table()->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(sensors->table()->selectionModel()->selectedRows().front().row(), 1);
  EXPECT_EQ(sensors->chart()->draws(), draws + 1) << "the chart turns to the chosen sensor";

  sensors->set_temperature(client::TemperatureUnit(client::TemperatureUnit::Fahrenheit));
  EXPECT_EQ(sensors->table_resets(), resets + 1);
  EXPECT_EQ(sensors->table()->model()->rowCount(), 2);
}

// Each poll of the same sensors keeps the table's rows and tells it only
// the cells that changed, each on its own: a reset lays the whole table out
// again and draws every cell, a range draws its bounding box and beyond.
// The table draws those cells again and no other.
TEST_F(MonitorViewTest, APollOfTheSameSensorsTellsOnlyTheChangedCells) {
  auto mine = unit_session(kUnit);
  appmodel::TestAccess::set_monitor(model.monitor_model(), mine);
  QCoreApplication::processEvents();
  LiveSensors* sensors = view.sensors();
  QAbstractItemModel* table = sensors->table()->model();
  ASSERT_EQ(table->rowCount(), 2);
  const int resets = sensors->table_resets();
  QSignalSpy reset(table, &QAbstractItemModel::modelReset);
  table_cells_test::ChangedCells changed(table);
  using Cells = table_cells_test::ChangedCells::Range;
  auto told = [&] { return changed.take(); };
  auto* drawn = new table_cells_test::DrawnCells(sensors->table());
  table_cells_test::DrawnCells::settle();
  drawn->take();
  using findings::assess::Severity;
  const std::uint64_t start = mine->baseline()->taken_at_unix_ms;
  appmodel::TestAccess::add_sample(*mine, rec::sample(start + 2000, true,
                                                      {rec::sensor(0, 1, 41, Severity::Ok),
                                                       rec::sensor(0, 2, 30, Severity::Ok)}));
  appmodel::TestAccess::set_polls(*mine, 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(table->index(0, 2).data().toString().trimmed(), "41");
  EXPECT_EQ(table->index(1, 2).data().toString().trimmed(), "30");
  const auto first = told();
  ASSERT_FALSE(first.empty());
  for (const auto& [from, to] : first) {
    EXPECT_EQ(from, to) << "one cell at a time";
    EXPECT_GE(from.second, 2) << "the name and the dot stay";
  }

  table_cells_test::DrawnCells::settle();
  drawn->take();
  appmodel::TestAccess::set_polls(*mine, 2);  // nothing any cell shows
  table_cells_test::DrawnCells::settle();
  EXPECT_EQ(told(), std::vector<Cells>{});
  EXPECT_EQ(drawn->take(), table_cells_test::DrawnCells::Cells{});

  appmodel::TestAccess::add_sample(*mine, rec::sample(start + 4000, true,
                                                      {rec::sensor(0, 1, 41, Severity::Ok),
                                                       rec::sensor(0, 2, 35, Severity::Ok)}));
  table_cells_test::DrawnCells::settle();
  const auto second = told();
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second, (std::vector<Cells>{{{0, 5}, {0, 5}}, {{1, 2}, {1, 2}}, {{1, 5}, {1, 5}}}))
      << "the Lamp's trend alone, the Base's reading and its trend";
  EXPECT_EQ(drawn->take(), (table_cells_test::DrawnCells::Cells{{0, 5}, {1, 2}, {1, 5}})) << "and drawn alone";
  EXPECT_EQ(table->index(1, 2).data().toString().trimmed(), "35");

  appmodel::TestAccess::set_latest(*mine, rec::sample(start + 6000, false));
  appmodel::TestAccess::add_sample(*mine, rec::sample(start + 6000, false));
  QCoreApplication::processEvents();
  EXPECT_TRUE(sensors->table()->model()->index(0, 2).data(Qt::ToolTipRole).isValid()) << "not responding now";
  EXPECT_FALSE(told().empty());
  EXPECT_EQ(reset.count(), 0);
  EXPECT_EQ(sensors->table_resets(), resets);
}

TEST_F(MonitorViewTest, ASummaryOpensItsSheetWithoutAClick) {
  auto mine = unit_session(kUnit);
  appmodel::TestAccess::set_monitor(model.monitor_model(), mine);
  EXPECT_FALSE(view.open_summary()) << "nothing for the value found on showing";
  tasks::monitor::SessionSummary summary;
  summary.uid = *rdm::Uid::parse(kUnit);
  appmodel::TestAccess::set_running(*mine, false);
  appmodel::TestAccess::set_summary(*mine, summary);
  ASSERT_TRUE(view.open_summary());
  EXPECT_TRUE(qobject_cast<SummaryView*>(view.open_summary()));
  view.open_summary()->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(view.open_summary());
  EXPECT_TRUE(view.start_button()->isVisible());
}

// The summary's sensor cells are written once and their trends drawn once,
// yet never left as first read: a number is written again for the locale
// now in use, and a trend drawn again (and said to have changed) when the
// session's record gains a sample.
TEST_F(MonitorViewTest, TheSummarysSensorCellsFollowTheLocaleAndTheRecord) {
  using findings::assess::Severity;
  auto state = unit_session(kUnit);
  const std::uint64_t start = state->baseline()->taken_at_unix_ms;
  appmodel::TestAccess::add_sample(*state, rec::sample(start + 2000, true, {rec::sensor(0, 1, 41, Severity::Ok)}));
  tasks::monitor::SessionSummary summary;
  summary.uid = *rdm::Uid::parse(kUnit);
  summary.sensors = {tasks::monitor::SensorStats{0, 1, "Lamp", "°C", 1234.5, 2345.5, 1800.25, 41, Severity::Ok, 2}};
  const client::TemperatureUnit celsius(client::TemperatureUnit::Celsius);
  SummaryView sheet(summary, state, celsius);
  auto* table = sheet.findChild<QTableView*>();
  ASSERT_TRUE(table);
  auto written = [&](double value, const std::string& locale) {
    return QString::fromStdString(client::Format::number(value, "°C", celsius, locale));
  };
  const QModelIndex min = table->model()->index(0, 2);
  const QLocale before;
  EXPECT_EQ(min.data().toString(), written(1234.5, current_locale_tag()));
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  ASSERT_NE(written(1234.5, "de-DE"), written(1234.5, "en-US")) << "the locales write it alike";
  EXPECT_EQ(min.data().toString(), written(1234.5, "de-DE"));
  EXPECT_EQ(table->model()->index(0, 4).data().toString(), written(2345.5, "de-DE"));
  QLocale::setDefault(before);
  EXPECT_EQ(min.data().toString(), written(1234.5, current_locale_tag()));

  const QModelIndex trend = table->model()->index(0, 6);
  auto points = [&] { return trend.data(SparklineCellRole).value<SparklineInputs>().trend.points(); };
  const auto first = points();
  ASSERT_FALSE(first.empty());
  QSignalSpy changed(table->model(), &QAbstractItemModel::dataChanged);
  appmodel::TestAccess::add_sample(*state, rec::sample(start + 4000, true, {rec::sensor(0, 1, 47, Severity::Ok)}));
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toModelIndex(), trend);
  EXPECT_EQ(changed.at(0).at(1).toModelIndex(), trend);
  const auto second = points();
  ASSERT_EQ(second.size(), first.size() + 1);
  EXPECT_EQ(second.back().value, 47);
}

// The line's summary takes the place of the unit's: the unit's sheet is
// closed at once, but deleted only in a turn after the one in which the
// line's sheet first draws (that turn is the sheet's heavy one), and then
// it does go.
TEST_F(MonitorViewTest, TheLineSummaryClosesTheUnitsSheetAndDeletesItAfterItsOwnFirstPaint) {
  auto mine = unit_session(kUnit);
  appmodel::TestAccess::set_monitor(model.monitor_model(), mine);
  tasks::monitor::SessionSummary unit_summary;
  unit_summary.uid = *rdm::Uid::parse(kUnit);
  appmodel::TestAccess::set_running(*mine, false);
  appmodel::TestAccess::set_summary(*mine, unit_summary);
  QCoreApplication::processEvents();
  const QPointer<QWidget> unit_sheet = view.open_summary();
  ASSERT_TRUE(qobject_cast<SummaryView*>(unit_sheet));

  session::LineStart start;
  start.baseline = {rec::snapshot(kUnit), rec::snapshot(kOther)};
  auto line = std::make_shared<appmodel::LineMonitorState>(start, 2s, true, std::chrono::system_clock::time_point{});
  appmodel::TestAccess::set_line_monitor(model.monitor_model(), line);
  appmodel::TestAccess::set_running(*line, true);
  QCoreApplication::processEvents();
  appmodel::TestAccess::set_running(*line, false);
  appmodel::TestAccess::set_ended(*line, true);
  appmodel::TestAccess::set_summary(*line, tasks::monitor::LineSummary{});
  const QPointer<QWidget> line_sheet = view.open_summary();
  ASSERT_TRUE(qobject_cast<LineSummaryView*>(line_sheet));
  ASSERT_TRUE(unit_sheet);
  EXPECT_FALSE(unit_sheet->isVisible()) << "closed at once";

  struct FirstPaint final : QObject {
    const QPointer<QWidget>& closed;
    explicit FirstPaint(const QPointer<QWidget>& closed) : closed(closed) {}
    int paints = 0;
    bool closed_there = false;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint && paints++ == 0) closed_there = !closed.isNull();
      return false;
    }
  } first_paint(unit_sheet);
  line_sheet->installEventFilter(&first_paint);
  for (int turn = 0; turn < 20 && (unit_sheet || first_paint.paints == 0); ++turn) QCoreApplication::processEvents();
  line_sheet->removeEventFilter(&first_paint);
  ASSERT_GT(first_paint.paints, 0) << "the line's sheet drew";
  EXPECT_TRUE(first_paint.closed_there) << "not yet deleted as the line's sheet first drew";
  EXPECT_FALSE(unit_sheet) << "deleted after";
  EXPECT_TRUE(line_sheet && line_sheet->isVisible());
  line_sheet->close();
}

TEST_F(MonitorViewTest, ALineSessionTurnsThePaneToTheLineAndTheChoicesStayAcrossUnits) {
  session::LineStart start;
  start.baseline = {rec::snapshot(kUnit), rec::snapshot(kOther)};
  auto line = std::make_shared<appmodel::LineMonitorState>(start, 15s, true, std::chrono::system_clock::time_point{});
  appmodel::TestAccess::set_line_monitor(model.monitor_model(), line);
  appmodel::TestAccess::set_running(*line, true);
  EXPECT_EQ(view.scope(), MonitorScope::Line);
  EXPECT_EQ(view.content(), MonitorContent::LineBody);
  EXPECT_TRUE(view.status()->text().startsWith("0 rounds · 2 fixtures · since "));

  view.set_uid(kOther);
  EXPECT_EQ(view.scope(), MonitorScope::Line) << "another unit keeps the pane's choices";
}

TEST_F(MonitorViewTest, APaneOpenedOnARunningSessionTakesItsInterval) {
  appmodel::TestAccess::set_monitor(model.monitor_model(), unit_session(kUnit, 15s));
  MonitorView late{model.facts(), model.monitor_model(), model.output_facts(), model.agent_model(),
                   model.services(), {}};
  late.set_uid(kUnit);
  late.show();
  EXPECT_EQ(late.interval(), 15s);
  EXPECT_EQ(late.interval_picker()->currentText(), "15 s");
}

// A poll that changes nothing the controls show lays them out no more; the
// load button still turns to "End Load" while a load runs, and back.
TEST_F(MonitorViewTest, APollLaysTheControlsOutNoMore) {
  auto mine = unit_session(kUnit);
  appmodel::TestAccess::set_monitor(model.monitor_model(), mine);
  QCoreApplication::processEvents();
  // The row of the run buttons, where a button's new size hint lands first.
  QWidget* controls = view.load_button()->parentWidget();
  ASSERT_TRUE(controls);
  EventCount layouts(QEvent::LayoutRequest);
  layouts.watch(controls);
  appmodel::TestAccess::set_polls(*mine, 1);
  appmodel::TestAccess::set_polls(*mine, 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(layouts.count, 0);
  EXPECT_EQ(view.load_button()->text(), "Put Under Load…");

  const auto now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          services.clock->now().time_since_epoch()).count();
  appmodel::TestAccess::set_load(*mine, rec::hold(static_cast<std::uint64_t>(now_ms), 200));
  QCoreApplication::processEvents();
  EXPECT_EQ(view.load_button()->text(), "End Load");
  appmodel::TestAccess::set_load(*mine, std::nullopt);
  QCoreApplication::processEvents();
  EXPECT_EQ(view.load_button()->text(), "Put Under Load…");
  layouts.unwatch(controls);
}

// Starting and stopping a line session swaps Stop and Start, the spinner
// and "Summary…": the bar takes them all at once, so the body below moves at
// most once, straight to where it ends, however narrow the pane. A swap
// shown half done wrapped the bar onto a further line for that moment and
// moved the whole body down and back.
TEST_F(MonitorViewTest, StartingAndStoppingALineMovesTheBodyAtMostOnce) {
  auto* room = view.findChild<QScrollArea*>("monitorRoom");
  ASSERT_TRUE(room);
  struct Moves final : QObject {
    std::vector<int> tops;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Move) tops.push_back(static_cast<QWidget*>(watched)->y());
      return false;
    }
  } moves;
  room->installEventFilter(&moves);
  session::LineStart start;
  start.baseline = {rec::snapshot(kUnit), rec::snapshot(kOther)};
  for (int width = 560; width <= 1000; width += 20) {
    SCOPED_TRACE(width);
    view.resize(width, 700);
    auto line = std::make_shared<appmodel::LineMonitorState>(start, 2s, true, std::chrono::system_clock::time_point{});
    struct Step {
      const char* what;
      std::function<void()> change;
    };
    const Step steps[] = {
        {"started", [&] {
           appmodel::TestAccess::set_line_monitor(model.monitor_model(), line);
           appmodel::TestAccess::set_running(*line, true);
         }},
        {"stopped", [&] {
           appmodel::TestAccess::set_running(*line, false);
           appmodel::TestAccess::set_ended(*line, true);
         }},
        {"summed up", [&] {
           tasks::monitor::LineSummary summary;
           appmodel::TestAccess::set_summary(*line, summary);
           if (view.open_summary()) view.open_summary()->close();
         }},
    };
    QCoreApplication::processEvents();
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      moves.tops.clear();
      step.change();
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      EXPECT_LE(moves.tops.size(), 1u) << ::testing::PrintToString(moves.tops);
    }
  }
  room->removeEventFilter(&moves);
}

// A poll sets several of the model's fields in turn, and the output and
// the assistant change beside it: the pane follows them all once, in the
// turn after, with every change of that turn.
TEST_F(MonitorViewTest, ATurnsChangesRefreshThePaneOnce) {
  auto mine = unit_session(kUnit);
  appmodel::TestAccess::set_monitor(model.monitor_model(), mine);
  QCoreApplication::processEvents();
  const int before = view.refreshes();
  appmodel::TestAccess::set_polls(*mine, 1);
  appmodel::TestAccess::set_polls(*mine, 2);
  appmodel::TestAccess::set_interval(*mine, 5s);
  appmodel::TestAccess::set_agent_monitor_uids(model.agent_model(), {kUnit});
  appmodel::TestAccess::set_running(*mine, false);
  EXPECT_EQ(view.refreshes(), before) << "nothing until the turn is over";
  QCoreApplication::processEvents();
  EXPECT_EQ(view.refreshes(), before + 1);
  EXPECT_TRUE(view.status()->text().startsWith("2 polls · since "));
  EXPECT_EQ(view.interval(), 5s);
  EXPECT_TRUE(view.start_button()->isVisible()) << "the session ended in that turn";
  QCoreApplication::processEvents();
  EXPECT_EQ(view.refreshes(), before + 1) << "and nothing after";

  // What the pane is told to show it shows at once.
  view.set_uid(kOther);
  EXPECT_EQ(view.refreshes(), before + 2);
  EXPECT_EQ(view.content(), MonitorContent::Empty);
}

TEST_F(MonitorViewTest, TheLoadBannerCountsDownOnTheModelsClock) {
  auto mine = unit_session(kUnit);
  appmodel::TestAccess::set_monitor(model.monitor_model(), mine);
  QCoreApplication::processEvents();  // the pane turns to the unit's session
  const auto now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          services.clock->now().time_since_epoch()).count();
  appmodel::TestAccess::set_load(*mine, rec::hold(static_cast<std::uint64_t>(now_ms), 200));
  EXPECT_TRUE(view.load_banner()->isVisible());
  EXPECT_EQ(view.load_banner()->headline()->text(), "Under load at 200 — output ends in 10s");
  services.clock->advance(1s);
  QCoreApplication::processEvents();
  EXPECT_EQ(view.load_banner()->headline()->text(), "Under load at 200 — output ends in 9s");
  EXPECT_EQ(view.load_button()->text(), "End Load");

  appmodel::TestAccess::set_load(*mine, std::nullopt);
  auto result = rec::report(0, 10'000);
  result.uid = *rdm::Uid::parse(kOther);
  appmodel::TestAccess::set_load_result(model.monitor_model(), result);
  EXPECT_FALSE(view.load_banner()->isVisible()) << "another unit's result";
  result.uid = *rdm::Uid::parse(kUnit);
  result.output_ended = false;
  appmodel::TestAccess::set_load_result(model.monitor_model(), result);
  EXPECT_TRUE(view.load_banner()->isVisible());
  EXPECT_EQ(view.load_banner()->headline()->text(),
            "Output could not be ended — unplug the widget or power the fixture down");
  // By the keyboard alone: every stop of the pane (the banner's buttons, the
  // sensors' table) shows when it holds the keyboard.
  view.show();
  EXPECT_EQ(testing_tab::unseen_focus_faults(view.window(), view.load_button()), "");
}

// The run buttons' symbols and the load banner's ground and marks, running
// and ended, made in the light look and shown while the desktop goes dark
// and light again: each takes on the look (the icons drawn once, the
// banner's palette set whole, had kept the light's).
TEST_F(MonitorViewTest, TheButtonsAndTheLoadBannerFollowALookTakenOnWhileShown) {
  using marks_in_look::InLook;
  const marks_in_look::LookRestored restored;
  auto mine = unit_session(kUnit);
  appmodel::TestAccess::set_monitor(model.monitor_model(), mine);
  QCoreApplication::processEvents();
  const auto now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          services.clock->now().time_since_epoch()).count();
  const PaletteColour text = palette_role(QPalette::ButtonText);
  struct Case {
    const char* what;
    std::function<void()> set_up;
    std::vector<InLook> parts;
  };
  const std::vector<Case> cases = {
      {"under load",
       [&] { appmodel::TestAccess::set_load(*mine, rec::hold(static_cast<std::uint64_t>(now_ms), 200)); },
       {{InLook::Part::Ground, QStringLiteral("loadBanner"), PaletteColour(system_orange), 0.12},
        {InLook::Part::Symbol, QStringLiteral("bolt.fill"), severity_mark(SeverityColour::CautionMark)},
        {InLook::Part::Icon, QStringLiteral("stop.fill"), PaletteColour(system_red)},
        {InLook::Part::Icon, QStringLiteral("play.fill"), text},
        {InLook::Part::Icon, QStringLiteral("questionmark.circle"), text},
        {InLook::Part::Icon, QStringLiteral("loadButton"), PaletteColour(system_orange)}}},
      {"output not ended",
       [&] {
         appmodel::TestAccess::set_load(*mine, std::nullopt);
         auto result = rec::report(0, 10'000);
         result.uid = *rdm::Uid::parse(kUnit);
         result.output_ended = false;
         appmodel::TestAccess::set_load_result(model.monitor_model(), result);
       },
       {{InLook::Part::Ground, QStringLiteral("loadBanner"), palette_role(QPalette::Mid), 0.25},
        {InLook::Part::Symbol, QStringLiteral("exclamationmark.octagon.fill"),
         severity_mark(SeverityColour::FaultMark)},
        {InLook::Part::Icon, QStringLiteral("loadButton"), text}}},
      {"output ended",
       [&] {
         auto result = rec::report(0, 10'000);
         result.uid = *rdm::Uid::parse(kUnit);
         appmodel::TestAccess::set_load_result(model.monitor_model(), result);
       },
       {{InLook::Part::Symbol, QStringLiteral("checkmark.circle"), PaletteColour(secondary_text)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    marks_in_look::take_on(false);
    c.set_up();
    QCoreApplication::processEvents();
    ASSERT_TRUE(view.load_banner()->isVisible());
    EXPECT_EQ(marks_in_look::out_of_looks(view, c.parts, {false, true, false}), std::vector<std::string>{});
  }
}

// The load test's report opens on a sheet of its own from the banner's
// "Before and After…": at every text size the movements' table and every
// line stand whole within the sheet, the sheet within a laptop's room.
TEST_F(MonitorViewTest, TheLoadReportSheetHoldsItsTableWholeAtEveryTextSize) {
  auto mine = unit_session(kUnit);
  appmodel::TestAccess::set_monitor(model.monitor_model(), mine);
  QCoreApplication::processEvents();
  auto result = rec::report(10'000, 40'000);
  result.uid = *rdm::Uid::parse(kUnit);
  result.level = 255;
  for (const char* name : {"Head temperature", "LED board temperature", "Head fan speed"}) {
    tasks::load::SensorMovement moved;
    moved.name = name;
    moved.unit = "°C";
    moved.before = 44;
    moved.after = 96;
    moved.moved = true;
    result.movements.push_back(moved);
  }
  appmodel::TestAccess::set_load_result(model.monitor_model(), result);
  ASSERT_TRUE(view.load_banner()->isVisible());
  QPushButton* before_after = nullptr;
  for (QPushButton* button : view.load_banner()->findChildren<QPushButton*>())
    if (QString(button->text()).remove(QLatin1Char('&')) == QString::fromUtf8("Before and After…")) before_after = button;
  ASSERT_NE(before_after, nullptr);
  for (const double scale : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    view.setProperty("textScale", scale);
    before_after->click();
    QDialog* sheet = nullptr;
    for (QDialog* dialog : view.findChildren<QDialog*>())
      if (dialog->isVisible() && dialog->findChild<LoadReportSection*>()) sheet = dialog;
    ASSERT_NE(sheet, nullptr);
    QCoreApplication::processEvents();
    auto* table = sheet->findChild<QTableView*>(QStringLiteral("loadMovements"));
    ASSERT_NE(table, nullptr);
    const QRect within = sheet->contentsRect();
    const QRect drawn(table->mapTo(sheet, QPoint(0, 0)), table->size());
    EXPECT_TRUE(within.contains(drawn)) << "the table stands at " << drawn.x() << "+" << drawn.width()
                                        << " in a sheet " << within.width() << " wide";
    EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width()) << "the table scrolls sideways";
    EXPECT_LE(sheet->frameGeometry().width(), 1366);
    sheet->close();
    QCoreApplication::processEvents();
  }
}

}  // namespace monitor_view_test
}  // namespace veltrix::ui
