// The main window on a model whose fields the tests set: alerts, sheets held
// back, window requests, the sidebar's panel and the unit pane's buttons.

#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/client/services/app_log.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtDBus/QDBusConnection>
#include <QtGui/QAction>
#include <QtGui/QWindow>
#include <QtGui/QFontMetrics>
#include <QtGui/QTextLayout>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "monitor/monitor_records.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/rig/rig_model.hpp"
#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/widget_finder.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "veltrix/ui/app/desktop_services.hpp"
#include "veltrix/ui/help/help_router.hpp"
#include "veltrix/ui/mainwindow/main_alerts.hpp"
#include "veltrix/ui/mainwindow/sidebar_rules.hpp"
#include "veltrix/ui/mainwindow/sidebar_view.hpp"
#include "veltrix/ui/mainwindow/unit_pane.hpp"
#include "veltrix/ui/monitor/line_monitor_body.hpp"
#include "veltrix/ui/monitor/monitor_view.hpp"
#include "veltrix/ui/rig/universe_report_view.hpp"
#include "veltrix/ui/shell/sheet_presenter.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/empty_state.hpp"
#include "veltrix/ui/monitor/event_list.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"
#include "../toolbox/cut_cells.hpp"
#include "../toolbox/large_desktops.hpp"
#include "../toolbox/tab_round.hpp"
#include "view_fixture.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace content_view_test {

using appmodel::AppModel;
using appmodel::Connection;
using veltrix::testing::find_named;
using veltrix::testing::wait_until;

QAbstractButton* button_of(QMessageBox* box, const QString& text) {
  for (QAbstractButton* button : box->buttons())
    if (QString(button->text()).remove('&') == text) return button;  // its access key aside
  return nullptr;
}

QStringList button_texts(QMessageBox* box) {
  QStringList out;
  for (QAbstractButton* button : box->buttons()) out << QString(button->text()).remove('&');
  out.sort();
  return out;
}

class ContentViewTest : public MainWindowTest {
 protected:
  void SetUp() override {
    HelpRouter::shared().set_request(std::nullopt);
    show_view();
  }
  QMessageBox* alert() {
    wait_until([&] { return view->alerts()->current() && view->alerts()->current()->isVisible(); });
    return view->alerts()->current();
  }
};

TEST_F(ContentViewTest, WidgetErrorOffersHelpThatOpensTheWidgetTopic) {
  appmodel::TestAccess::set_error_message(model, "The DMX USB PRO stopped answering.");
  appmodel::TestAccess::set_error_is_widget(model, true);
  QMessageBox* box = alert();
  ASSERT_NE(box, nullptr);
  // The program's name once, in the title; the sentence is the first line, by the standard icon.
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Veltrix"));
  EXPECT_EQ(box->text(), QStringLiteral("The DMX USB PRO stopped answering."));
  EXPECT_TRUE(box->informativeText().isEmpty());
  EXPECT_EQ(box->icon(), QMessageBox::Warning);
  EXPECT_EQ(button_texts(box), (QStringList{QStringLiteral("Help"), QStringLiteral("OK")}));
  button_of(box, QStringLiteral("Help"))->click();
  ASSERT_TRUE(wait_until([&] { return !model.error_message(); }));
  EXPECT_FALSE(model.error_is_widget());
  EXPECT_EQ(HelpRouter::shared().request(), QStringLiteral("widget"));
  EXPECT_EQ(opened, QStringList{QStringLiteral("help")});
}

// An alert closes on Ctrl+W as on Escape, as every window of the program does,
// and its buttons have access keys.
TEST_F(ContentViewTest, AnAlertClosesOnCtrlWAndItsButtonsHaveAccessKeys) {
  appmodel::TestAccess::set_error_message(model, "The DMX USB PRO stopped answering.");
  appmodel::TestAccess::set_error_is_widget(model, true);
  QMessageBox* box = alert();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(wait_until([&] {
    const auto buttons = box->buttons();
    return std::all_of(buttons.begin(), buttons.end(), [](QAbstractButton* b) { return b->text().contains('&'); });
  })) << "a button of the alert has no access key";
  box->activateWindow();
  QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_W, Qt::ControlModifier);
  EXPECT_TRUE(wait_until([&] { return !model.error_message(); })) << "Ctrl+W left the alert up";
  EXPECT_FALSE(model.error_is_widget());
}

TEST_F(ContentViewTest, AnErrorAlertIsWideEnoughForItsSentenceAndKeepsNamesWhole) {
  const QString sentence = QStringLiteral(
      "Could not reach https://share.gdtf-hub.example/api/v1/fixtures: the connection was refused by the server.");
  appmodel::TestAccess::set_error_message(model, sentence.toStdString());
  QMessageBox* box = alert();
  ASSERT_NE(box, nullptr);
  auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  ASSERT_NE(label, nullptr);
  const int em = QFontMetrics(box->font()).averageCharWidth();
  EXPECT_GE(label->width(), 55 * em) << "a long sentence gets about 60 characters a line, not a narrow column";
  EXPECT_GE(box->width(), label->width());
  // Read back as typed, apart from joiners that keep the address on one line.
  QString shown = box->text();
  EXPECT_EQ(shown.remove(QChar(0x2060)), sentence);
  QTextLayout layout(box->text(), label->font());
  layout.beginLayout();
  QStringList lines;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(label->width());
    lines << box->text().mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  const QString address = QStringLiteral("https://share.gdtf-hub.example/api/v1/fixtures:");
  bool whole = false;
  for (QString line : lines) whole = whole || line.remove(QChar(0x2060)).contains(address);
  EXPECT_TRUE(whole) << "the address is never broken at a slash or a hyphen";
  box->reject();
  ASSERT_TRUE(wait_until([&] { return !model.error_message(); }));
}

// A sentence longer than a line, under a desktop font small enough that 60
// characters are less than half the screen (as 60 of a 12 pt font are on a
// laptop's), still wraps whole: the box had kept it on one line and cut it
// ("…so there is r").
TEST_F(ContentViewTest, ALongAlertSentenceWrapsWholeUnderASmallDesktopFont) {
  const QFont before = QApplication::font();
  QFont small(QStringLiteral("DejaVu Sans"));
  small.setPixelSize(9);
  QApplication::setFont(small);
  const QString sentence = QStringLiteral(
      "This is the first report of this unit on this bench, so there is nothing to compare it with yet. Take "
      "another snapshot after the repair and compare then.");
  appmodel::TestAccess::set_error_message(model, sentence.toStdString());
  QMessageBox* box = alert();
  ASSERT_NE(box, nullptr);
  auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  ASSERT_NE(label, nullptr);
  for (int i = 0; i < 4; ++i) QApplication::processEvents();
  EXPECT_TRUE(label->wordWrap());
  EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "every line of it shown";
  EXPECT_LE(label->mapTo(box, QPoint(label->width(), 0)).x(), box->width()) << "inside the box";
  box->reject();
  ASSERT_TRUE(wait_until([&] { return !model.error_message(); }));
  QApplication::setFont(before);
}

// The failure recorded last time is read as the main window first shows:
// its alert shows only once the window itself has gone out to the window
// manager, which would otherwise place the window away from the alert
// standing already (on a full-HD screen, in its far corner).
TEST_F(ContentViewTest, AnAlertRaisedAsTheWindowShowsFollowsTheWindowOut) {
  view.reset();
  view = std::make_unique<ContentView>(model, quit,
                                       ContentView::Services{[this](const QString& id) { opened << id; },
                                                             [] { return std::string("reports@example.org"); }});
  QObject::connect(view.get(), &MainWindow::first_shown, view.get(), [this] {
    state::applog::Panic panic;
    panic.at_unix_ms = 1772461800000;
    appmodel::TestAccess::set_internal_error(model, panic);
  });
  // Whether the main window was out when the alert showed.
  struct AlertShows final : QObject {
    QWidget* main = nullptr;
    std::vector<bool> main_out;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
        main_out.push_back(main->windowHandle() && main->windowHandle()->isVisible());
      return false;
    }
  } shows;
  shows.main = view.get();
  qApp->installEventFilter(&shows);
  view->show();
  QMessageBox* box = alert();
  qApp->removeEventFilter(&shows);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->objectName(), QStringLiteral("internalErrorAlert"));
  EXPECT_EQ(shows.main_out, std::vector<bool>{true}) << "the alert showed before its window";
  button_of(box, QStringLiteral("Not Now"))->click();
  EXPECT_TRUE(wait_until([&] { return !model.internal_error(); }));
}

TEST_F(ContentViewTest, PlainErrorHasOnlyOkAndComesBeforeTheInternalError) {
  state::applog::Panic panic;
  panic.at_unix_ms = 1772461800000;  // 2026-03-02 14:30 UTC
  appmodel::TestAccess::set_internal_error(model, panic);
  appmodel::TestAccess::set_error_message(model, "Reading failed.");
  QMessageBox* box = alert();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->objectName(), QStringLiteral("errorAlert"));
  EXPECT_EQ(button_texts(box), QStringList{QStringLiteral("OK")});
  button_of(box, QStringLiteral("OK"))->click();
  ASSERT_TRUE(wait_until([&] { return view->alerts()->current() && view->alerts()->current() != box; }));
  QMessageBox* internal = alert();
  EXPECT_EQ(internal->objectName(), QStringLiteral("internalErrorAlert"));
  EXPECT_EQ(internal->text(), QStringLiteral("Veltrix Recorded an Internal Error"));
  EXPECT_EQ(internal->windowTitle(), QString::fromUtf8("Veltrix Recorded an Internal Error — Veltrix"));
  EXPECT_EQ(internal->icon(), QMessageBox::Critical);
  EXPECT_EQ(internal->informativeText(),
            QStringLiteral("On Mar 2, 2026, 2:30 PM, something inside Veltrix went wrong that it could not handle. A "
                           "problem report gathers the details into one file for you to send."));
  EXPECT_EQ(button_texts(internal), (QStringList{QStringLiteral("Not Now"), QStringLiteral("Report a Problem…")}));
  button_of(internal, QStringLiteral("Not Now"))->click();
  ASSERT_TRUE(wait_until([&] { return !model.internal_error(); }));
  ASSERT_TRUE(testing::settled());
  EXPECT_EQ(view->alerts()->current(), nullptr);
}

// However the notice of an earlier run's failure is put away but by the
// report, the log forgets the record, so it is not offered again at the next
// start.
TEST_F(ContentViewTest, PuttingTheInternalErrorAwayForgetsItsRecord) {
  const std::vector<std::pair<const char*, std::function<void(QMessageBox*)>>> ways = {
      {"Not Now", [](QMessageBox* box) { button_of(box, QStringLiteral("Not Now"))->click(); }},
      {"Escape", [](QMessageBox* box) { QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape); }},
      {"Ctrl+W", [](QMessageBox* box) {
         QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_W, Qt::ControlModifier);
       }},
  };
  for (const auto& [way, put_away] : ways) {
    SCOPED_TRACE(way);
    veltrix::testing::TempDir logs;
    veltrix::testing::EnvVar log_dir("VELTRIX_LOG_DIR", logs.path().c_str());
    const state::applog::Panic earlier{1772461800000, "app", "0.14.0", "main", "boom", std::nullopt};
    std::ofstream(logs.path() / "app-panic.json") << veltrix::json::write_pretty(earlier);
    const auto offered = client::AppLog::start();
    ASSERT_TRUE(offered.has_value());
    appmodel::TestAccess::set_internal_error(model, offered);
    QMessageBox* internal = alert();
    ASSERT_NE(internal, nullptr);
    ASSERT_EQ(internal->objectName(), QStringLiteral("internalErrorAlert"));
    // Its keys are in place once its buttons have their access keys.
    ASSERT_TRUE(wait_until([&] {
      const auto buttons = internal->buttons();
      return std::all_of(buttons.begin(), buttons.end(), [](QAbstractButton* b) { return b->text().contains('&'); });
    }));
    internal->activateWindow();
    put_away(internal);
    ASSERT_TRUE(wait_until([&] { return !model.internal_error(); }));
    EXPECT_EQ(client::AppLog::start(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(logs.path() / "app-panic.json"));
    ASSERT_TRUE(wait_until([&] { return view->alerts()->current() == nullptr; }));
  }
}

TEST_F(ContentViewTest, ReportAProblemWritesTheReportAndSaysWhere) {
  veltrix::testing::TempDir home;
  veltrix::testing::EnvVar home_var("HOME", home.path().c_str());
  state::applog::Panic panic;
  panic.at_unix_ms = 1772461800000;
  appmodel::TestAccess::set_internal_error(model, panic);
  QMessageBox* internal = alert();
  ASSERT_NE(internal, nullptr);
  button_of(internal, QStringLiteral("Report a Problem…"))->click();
  ASSERT_TRUE(wait_until([&] { return model.wire_log_model().problem_report().has_value(); },
                         std::chrono::seconds(10)));
  EXPECT_FALSE(model.internal_error());
  EXPECT_EQ(std::filesystem::path(*model.wire_log_model().problem_report()).parent_path(),
            home.path());
  QMessageBox* saved = alert();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->objectName(), QStringLiteral("problemReportAlert"));
}

TEST_F(ContentViewTest, ProblemReportAlertNamesTheFileFolderAndAddress) {
  EXPECT_EQ(MainAlerts::problem_report_text(QStringLiteral("/home/tech/Desktop/veltrix-report.zip"),
                                            QStringLiteral("reports@example.org")),
            QStringLiteral("veltrix-report.zip is in Desktop. It holds the app's log, the last error and the packets "
                           "of the last connection; passwords, cookies and tokens were hidden. Open it to see what it "
                           "holds before you send it to reports@example.org."));
  appmodel::TestAccess::set_problem_report(model.wire_log_model(), "/home/tech/Desktop/veltrix-report.zip");
  QMessageBox* box = alert();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Problem Report Saved — Veltrix"));
  EXPECT_EQ(box->icon(), QMessageBox::Information);
  box->reject();
  ASSERT_TRUE(wait_until([&] { return !model.wire_log_model().problem_report(); }));
}

// Under a large desktop font, on a laptop's screen and a full-HD one, the
// problem report's alert shows the file's name whole on one of its lines
// (broken at its hyphens only where no message box is that wide) and every
// line of its text inside the box: the box had measured its lines in the
// desktop's font before it took the text size, and held them to 500
// pixels, and cut the name.
TEST_F(ContentViewTest, AtALargeDesktopFontTheProblemReportsAlertKeepsTheFileNameWhole) {
  const QString file = QStringLiteral("veltrix-problem-report-2026-12-29-185600.zip");
  auto* root = view->findChild<TextSizeRoot*>();
  ASSERT_NE(root, nullptr);
  for (const QRect screen : {QRect(0, 32, 1366, 736), QRect(0, 0, 1920, 1080)})
    for (const testing_desktops::LargeDesktop& desktop : testing_desktops::kLargeDesktops) {
      SCOPED_TRACE(desktop.name() + " on " + std::to_string(screen.width()));
      const ScreenRoomForTests room(screen);
      const testing_cells::DesktopFont font(desktop.font());
      services.settings->set(appmodel::setting_keys::kTextScale, desktop.scale);
      root->refresh();
      appmodel::TestAccess::set_problem_report(model.wire_log_model(), ("/home/tech/Desktop/" + file).toStdString());
      QMessageBox* box = alert();
      ASSERT_NE(box, nullptr);
      for (int i = 0; i < 4; ++i) QApplication::processEvents();
      auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->font().pixelSize(), ScaledFont{TextStyle::Body}.font(desktop.scale).pixelSize());
      EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "every line of it shown";
      EXPECT_LE(label->mapTo(box, QPoint(label->width(), 0)).x(), box->width()) << "inside the box";
      EXPECT_LE(box->width(), screen.width()) << "the box within the screen";
      QTextLayout layout(label->text(), label->font());
      layout.beginLayout();
      bool whole = false;
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        const bool names = label->text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060)).contains(file);
        whole = whole || (names && line.naturalTextWidth() <= label->contentsRect().width());
      }
      layout.endLayout();
      // Where the name is wider than a message box may be (Qt holds one to
      // 1000 pixels, less on a smaller screen) it breaks at its hyphens, the
      // box as wide as it goes.
      const int screen_width = box->screen()->availableGeometry().width();
      const int box_most = screen_width <= 1024 ? screen_width : std::min(screen_width - 480, 1000);
      EXPECT_TRUE(whole || box->width() >= box_most - 10)
          << "the file's name is cut or broken at " << label->width() << " px in a box " << box->width() << " wide";
      box->reject();
      ASSERT_TRUE(wait_until([&] { return !model.wire_log_model().problem_report(); }));
      ASSERT_TRUE(wait_until([&] { return view->alerts()->current() == nullptr; }));
    }
}

TEST_F(ContentViewTest, ErrorDuringASheetComesOverTheSheet) {
  appmodel::TestAccess::set_label_edit(model.change_model(),
      appmodel::LabelEdit{"7FF1:00000001", "Unit", "", std::nullopt});
  ASSERT_TRUE(wait_until([&] { return view->sheets()->current() != nullptr; }));
  appmodel::TestAccess::set_error_message(model, "Writing the label failed.");
  QMessageBox* box = alert();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->parentWidget(), view->sheets()->current());
}

TEST_F(ContentViewTest, WindowCountersOpenOnChangeOnly) {
  appmodel::TestAccess::set_compare_window_request(model.repair_model(), 4);
  opened.clear();
  show_view();
  ASSERT_TRUE(testing::settled());
  EXPECT_TRUE(opened.isEmpty());  // the value found at the start opens nothing
  appmodel::TestAccess::set_compare_window_request(model.repair_model(), 5);
  appmodel::TestAccess::set_wire_log_window_request(model.wire_log_model(), 1);
  appmodel::TestAccess::set_line_plan_window_request(model.plan_model(), 1);
  appmodel::TestAccess::set_rig_window_request(model.rig_model(), 1);
  EXPECT_EQ(opened, (QStringList{QStringLiteral("compare"), QStringLiteral("wire-log"), QStringLiteral("line-plan"),
                                 QStringLiteral("rig-sheet")}));
}

TEST_F(ContentViewTest, ChannelWalkWaitsBehindASweepAndEveryCloseWritesBack) {
  appmodel::SweepState sweep;
  sweep.uid = "7FF1:00000001";
  sweep.title = "Unit";
  appmodel::TestAccess::set_sweep(model.output_model(), sweep);
  appmodel::ChannelWalkState walk;
  walk.uid = "7FF1:00000001";
  walk.title = "Unit";
  appmodel::TestAccess::set_channel_walk(model.output_model(), walk);
  ASSERT_TRUE(wait_until([&] { return view->sheets()->current() != nullptr; }));
  EXPECT_EQ(view->sheets()->current_id(), QStringLiteral("sweepSheet"));
  view->sheets()->current()->reject();  // Escape: the sweep's state is written back
  ASSERT_TRUE(wait_until([&] { return view->sheets()->current_id() == QStringLiteral("channelWalkSheet"); }));
  EXPECT_FALSE(model.output_model().sweep());
  // The model clears the walk itself: the sheet goes, the state stays as the model left it.
  appmodel::TestAccess::set_channel_walk(model.output_model(), std::nullopt);
  ASSERT_TRUE(wait_until([&] { return view->sheets()->current() == nullptr; }));
}

TEST_F(ContentViewTest, EmptyStatePanelOnAnIdleConnectedEmptyLine) {
  auto* panel = find_named<EmptyState>(view.get(), QStringLiteral("noFixtures"));
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->isVisible());
  // The fixture list's panel follows the model in the turn after each change.
  appmodel::TestAccess::set_connection(model, Connection::connected("Simulator"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->title(), QStringLiteral("No fixtures found"));
  EXPECT_EQ(panel->description(), QStringLiteral("Check the DMX line and rediscover."));
  appmodel::TestAccess::set_busy(model, true);
  QCoreApplication::processEvents();
  EXPECT_FALSE(panel->isVisible());
  appmodel::TestAccess::set_busy(model, false);
  appmodel::TestAccess::set_fixtures(model, {unit("7FF1:00000001")});
  QCoreApplication::processEvents();
  EXPECT_FALSE(panel->isVisible());
  auto* placeholder = find_named<EmptyState>(view.get(), QStringLiteral("detailPlaceholder"));
  EXPECT_EQ(placeholder->title(), QStringLiteral("Select a fixture"));
  appmodel::TestAccess::set_connection(model, Connection::waiting("DMX USB PRO"));
  EXPECT_EQ(placeholder->title(), QStringLiteral("Not connected"));
}

// The toolbar follows the model once per turn of the event loop, after all
// of the turn's changes: a read sets busy and clears it, the selection moves.
TEST_F(ContentViewTest, TheToolbarFollowsTheModelOncePerTurn) {
  const std::string a = "7FF1:00000001";
  appmodel::TestAccess::set_connection(model, Connection::connected("Simulator"));
  appmodel::TestAccess::set_fixtures(model, {unit(a)});
  appmodel::TestAccess::set_selected_uid(model, a);
  QCoreApplication::processEvents();
  auto* snapshot = find_named<QToolButton>(view.get(), QStringLiteral("toolbarSnapshot"));
  ASSERT_NE(snapshot, nullptr);
  ASSERT_TRUE(snapshot->isEnabled());
  struct Turn {
    const char* what;
    std::function<void()> changes;
    bool snapshot_enabled;
  };
  for (const Turn& turn : std::vector<Turn>{
           {"busy, then clear, then busy", [&] {
              appmodel::TestAccess::set_busy(model, true);
              appmodel::TestAccess::set_busy(model, false);
              appmodel::TestAccess::set_busy(model, true);
            }, false},
           {"clear and the selection away and back", [&] {
              appmodel::TestAccess::set_busy(model, false);
              appmodel::TestAccess::set_selected_uid(model, std::nullopt);
              appmodel::TestAccess::set_selected_uid(model, a);
            }, true}}) {
    const int before = view->toolbar_refreshes();
    turn.changes();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->toolbar_refreshes() - before, 1) << turn.what;
    EXPECT_EQ(snapshot->isEnabled(), turn.snapshot_enabled) << turn.what;
  }
}

// The window's first showing draws the connected toolbar's icons ahead, one
// a turn from the turn after the one it shows in: the first connect then
// renders none. The window's button text in a colour of its own keeps other
// views' drawings and other tests' out of the count.
TEST_F(ContentViewTest, TheConnectedToolbarsIconsAreDrawnAheadOneATurn) {
  view.reset();
  view = std::make_unique<ContentView>(model, quit, ContentView::Services{});
  const QColor own(0x12, 0x34, 0x56);
  QPalette palette = view->palette();
  palette.setColor(QPalette::ButtonText, own);
  view->setPalette(palette);
  const int at_start = symbol_renders(own);
  view->show();
  EXPECT_EQ(symbol_renders(own), at_start) << "nothing drawn ahead in the turn the window shows in";
  const int sizes = 4;  // an icon's drawings
  int quiet = 0;
  for (int turn = 0; turn < 30 && quiet < 3; ++turn) {
    const int before = symbol_renders(own);
    QCoreApplication::processEvents();
    EXPECT_LE(symbol_renders(own) - before, sizes) << "one icon a turn, at turn " << turn;
    quiet = symbol_renders(own) == before ? quiet + 1 : 0;
  }
  EXPECT_EQ(symbol_renders(own) - at_start, 4 * sizes) << "Rediscover, Snapshot, Identify and Disconnect";
  const int ahead = symbol_renders(own);
  appmodel::TestAccess::set_connection(model, Connection::connected("Simulator"));
  auto* disconnect = find_named<QToolButton>(view.get(), QStringLiteral("toolbarDisconnect"));
  ASSERT_NE(disconnect, nullptr);
  EXPECT_TRUE(wait_until([&] { return disconnect->isVisible(); }));
  EXPECT_EQ(symbol_renders(own), ahead) << "the connected toolbar was drawn ahead";
}

// A turn that changes the toolbar's facts redraws only the buttons whose
// title, symbol or state changed: a button given its icon and palette again
// is drawn again, which a scan's start would pay for on every button.
TEST_F(ContentViewTest, OnlyTheToolbarButtonsThatChangeAreDrawnAgain) {
  const std::string a = "7FF1:00000001";
  const std::string b = "7FF1:00000002";
  appmodel::TestAccess::set_connection(model, Connection::connected("Simulator"));
  appmodel::TestAccess::set_fixtures(model, {unit(a), unit(b)});
  appmodel::TestAccess::set_selected_uid(model, a);
  const QStringList names{QStringLiteral("toolbarRediscover"), QStringLiteral("toolbarSnapshot"),
                          QStringLiteral("toolbarIdentify"), QStringLiteral("toolbarDisconnect")};
  struct Paints final : QObject {
    std::map<QObject*, int> count;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++count[watched];
      return false;
    }
  } paints;
  std::map<QString, QToolButton*> buttons;
  for (const QString& name : names) {
    buttons[name] = find_named<QToolButton>(view.get(), name);
    ASSERT_NE(buttons[name], nullptr) << name.toStdString();
    buttons[name]->installEventFilter(&paints);
  }
  // Drawn as the window first shows, before the turns.
  wait_until([&] { return paints.count[buttons[names.back()]] > 0; });
  for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
  struct Turn {
    const char* what;
    std::function<void()> changes;
    QStringList drawn;
  };
  for (const Turn& turn : std::vector<Turn>{
           {"another unit chosen", [&] { appmodel::TestAccess::set_selected_uid(model, b); }, {}},
           {"busy", [&] { appmodel::TestAccess::set_busy(model, true); },
            {QStringLiteral("toolbarRediscover"), QStringLiteral("toolbarSnapshot"), QStringLiteral("toolbarIdentify")}},
           {"busy, then clear, then busy", [&] {
              appmodel::TestAccess::set_busy(model, false);
              appmodel::TestAccess::set_busy(model, true);
            }, {}},
           {"clear", [&] { appmodel::TestAccess::set_busy(model, false); },
            {QStringLiteral("toolbarRediscover"), QStringLiteral("toolbarSnapshot"), QStringLiteral("toolbarIdentify")}},
           {"the selection away", [&] { appmodel::TestAccess::set_selected_uid(model, std::nullopt); },
            {QStringLiteral("toolbarSnapshot"), QStringLiteral("toolbarIdentify")}}}) {
    paints.count.clear();
    turn.changes();
    for (int step = 0; step < 5; ++step) QCoreApplication::processEvents();
    for (const QString& name : names)
      EXPECT_EQ(paints.count[buttons[name]] > 0, turn.drawn.contains(name)) << turn.what << ": " << name.toStdString();
  }
  EXPECT_FALSE(buttons[QStringLiteral("toolbarSnapshot")]->isEnabled());
  EXPECT_TRUE(buttons[QStringLiteral("toolbarRediscover")]->isEnabled());
}

// At the largest text size the fixture list takes the width its text asks
// for, within two fifths of a window wide enough for the detail's controls
// at that size, and a status line longer than the list ends in an ellipsis
// rather than mid-letter (its tooltip says it whole).
TEST_F(ContentViewTest, TheFixtureListWidensWithTheTextAndItsStatusLineEndsInAnEllipsis) {
  view->resize(1800, 760);
  QCoreApplication::processEvents();
  auto* columns = find_named<QSplitter>(view.get(), QStringLiteral("columns"));
  ASSERT_NE(columns, nullptr);
  services.settings->set(appmodel::setting_keys::kTextScale, 1.0);
  view->findChild<TextSizeRoot*>()->refresh();
  EXPECT_EQ(columns->sizes().front(), 260);
  services.settings->set(appmodel::setting_keys::kTextScale, 2.0);
  view->findChild<TextSizeRoot*>()->refresh();  // as the View menu's Bigger does
  QCoreApplication::processEvents();
  EXPECT_EQ(columns->sizes().front(), sidebar_width(2.0, columns->width()));
  EXPECT_EQ(columns->sizes().front(), 520);

  appmodel::TestAccess::set_connection(model, Connection::connected(
      "Simulator · a description far longer than any fixture list is wide at this size"));
  QCoreApplication::processEvents();
  auto* status = find_named<ElidedLabel>(view.get(), QStringLiteral("statusLabel"));
  ASSERT_NE(status, nullptr);
  const QString shown = status->shown_text();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
  EXPECT_TRUE(status->text().startsWith(shown.chopped(1))) << shown.toStdString();
  EXPECT_LE(status->fontMetrics().horizontalAdvance(shown), status->contentsRect().width());
  EXPECT_EQ(status->toolTip(), status->text());
}

// A desktop's large font known before the window shows (as at start, from
// the desktop's settings) widens the fixture list as the text size does:
// it had stayed 260 wide at 16 pt, the units' names cut beside a detail a
// thousand wide.
TEST_F(ContentViewTest, TheFixtureListTakesTheWidthOfALargeDesktopFontFromTheStart) {
  const QFont before = QApplication::font();
  QFont large = before;
  large.setPixelSize(21);  // 16 pt at 96 dpi
  QApplication::setFont(large);
  show_view();
  view->resize(1366, 736);
  QCoreApplication::processEvents();
  auto* columns = find_named<QSplitter>(view.get(), QStringLiteral("columns"));
  ASSERT_NE(columns, nullptr);
  const int side = columns->sizes().front();
  view.reset();
  QApplication::setFont(before);
  EXPECT_GE(side, 400) << "the list's share beside a 21-pixel body";
}

// The help symbols of the main window's panes ("?" beside the report's
// switch and the monitor's status) grow with the text as the words do.
TEST_F(ContentViewTest, TheHelpSymbolsOfThePanesGrowWithTheText) {
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    services.settings->set(appmodel::setting_keys::kTextScale, scale);
    view->findChild<TextSizeRoot*>()->refresh();
    QCoreApplication::processEvents();
    int seen = 0;
    for (auto* help : view->findChildren<QToolButton*>()) {
      if (help->property("symbol").toString() != QStringLiteral("questionmark.circle")) continue;
      ++seen;
      const int side = static_cast<int>(std::lround(16 * scale));
      EXPECT_EQ(help->iconSize(), QSize(side, side)) << help->objectName().toStdString();
    }
    EXPECT_GE(seen, 2) << "the report's and the monitor's help";
  }
}

// A text size stored through the model rather than the View menu reaches
// the open main window at once: its root, its own font, the help symbols
// that follow the scale, and the menu's items, enabled for the new size; the
// setting holds it.
TEST_F(ContentViewTest, ATextSizeStoredThroughTheModelReachesTheOpenWindowAndItsMenu) {
  auto* root = view->findChild<TextSizeRoot*>();
  auto* bigger = view->findChild<QAction*>(QStringLiteral("textBigger"));
  auto* actual = view->findChild<QAction*>(QStringLiteral("textActualSize"));
  ASSERT_NE(root, nullptr);
  ASSERT_NE(bigger, nullptr);
  ASSERT_NE(actual, nullptr);
  EXPECT_FALSE(actual->isEnabled());
  model.actions().store_text_scale(2.0);
  EXPECT_EQ(services.settings->number(appmodel::setting_keys::kTextScale), 2.0);
  EXPECT_EQ(root->scale(), 2.0);
  EXPECT_EQ(text_scale_of(view.get()), 2.0);
  EXPECT_EQ(view->font().pixelSize(), 26);
  int seen = 0;
  for (auto* help : view->findChildren<QToolButton*>()) {
    if (help->property("symbol").toString() != QStringLiteral("questionmark.circle")) continue;
    ++seen;
    EXPECT_EQ(help->iconSize(), QSize(32, 32)) << help->objectName().toStdString();
  }
  EXPECT_GE(seen, 2);
  EXPECT_FALSE(bigger->isEnabled()) << "the largest size";
  EXPECT_TRUE(actual->isEnabled());
}

// In the default window at the largest text size the fixture list keeps
// its width beside every page of the detail: a unit's report, its monitor
// pane with the whole line's watch (reading sensors: the widest table) and
// with the unit's own watch, where the pages out of sight are as wide as
// they like and the pane shown scrolls inside rather than hold the divider.
TEST_F(ContentViewTest, TheFixtureListKeepsItsWidthBesideEveryPageAtTheLargestTextSize) {
  namespace rec = appmodel::monitor_test;
  const std::string a = "7FF1:00000001", b = "7FF1:00000002";
  view->resize(1100, 760);
  view->setMaximumSize(1100, 760);  // held at the default size, as the text grows
  services.settings->set(appmodel::setting_keys::kTextScale, 2.0);
  view->findChild<TextSizeRoot*>()->refresh();
  QCoreApplication::processEvents();
  auto* columns = find_named<QSplitter>(view.get(), QStringLiteral("columns"));
  ASSERT_NE(columns, nullptr);
  const int side = sidebar_width(2.0, columns->width());
  ASSERT_EQ(side, 440);
  appmodel::TestAccess::set_connection(model, Connection::connected("Simulator"));
  appmodel::TestAccess::set_fixtures(model, {unit(a), unit(b)});
  appmodel::TestAccess::set_selected_uid(model, a);
  session::LineStart start;
  start.baseline = {rec::snapshot(a), rec::snapshot(b)};
  auto line = std::make_shared<appmodel::LineMonitorState>(start, std::chrono::seconds(2), true,
                                                           std::chrono::system_clock::time_point{});
  appmodel::TestAccess::set_line_monitor(model.monitor_model(), line);
  QCoreApplication::processEvents();
  EXPECT_EQ(columns->sizes().front(), side) << "the report";

  appmodel::TestAccess::set_mode(model, appmodel::DetailMode::Monitor);
  QCoreApplication::processEvents();
  auto* monitor = view->unit_pane()->findChild<MonitorView*>();
  ASSERT_NE(monitor, nullptr);
  ASSERT_EQ(monitor->content(), MonitorContent::LineBody);
  EXPECT_EQ(columns->sizes().front(), side) << "the line's watch";

  auto baseline = rec::snapshot(a);
  baseline.sensors = {rec::reading(1, "Head temperature", 40, {20, 60}, true), rec::reading(2, "Head fan speed", 2150)};
  auto own = std::make_shared<appmodel::MonitorState>(
      a, std::make_shared<const findings::snapshot::DiagnosticSnapshot>(baseline), std::chrono::seconds(2));
  appmodel::TestAccess::set_running(*own, true);
  appmodel::TestAccess::set_line_monitor(model.monitor_model(), nullptr);
  appmodel::TestAccess::set_monitor(model.monitor_model(), own);
  QCoreApplication::processEvents();
  ASSERT_EQ(monitor->content(), MonitorContent::UnitView);
  EXPECT_EQ(columns->sizes().front(), side) << "the unit's own watch";
  EXPECT_LE(view->width(), 1100) << "nor is the window widened";
}

// The unit's own watch in the default window: at the largest text size the
// sensors and their chart sit above the events and nothing in the pane
// scrolls sideways but the sensors' table; at actual size they sit side by
// side, again with no sideways scroll in the pane.
TEST_F(ContentViewTest, TheUnitsWatchNeedsNoSidewaysScrollInTheDefaultWindow) {
  namespace rec = appmodel::monitor_test;
  const std::string a = "7FF1:00000001";
  view->resize(1100, 760);
  appmodel::TestAccess::set_connection(model, Connection::connected("Simulator"));
  appmodel::TestAccess::set_fixtures(model, {unit(a)});
  appmodel::TestAccess::set_selected_uid(model, a);
  appmodel::TestAccess::set_mode(model, appmodel::DetailMode::Monitor);
  auto baseline = rec::snapshot(a);
  baseline.sensors = {rec::reading(1, "Head temperature", 40, {20, 60}, true),
                      rec::reading(2, "LED board temperature", 38, {10, 70}, true),
                      rec::reading(3, "Head fan speed", 2150)};
  auto own = std::make_shared<appmodel::MonitorState>(
      a, std::make_shared<const findings::snapshot::DiagnosticSnapshot>(baseline), std::chrono::seconds(2));
  appmodel::TestAccess::set_running(*own, true);
  appmodel::TestAccess::set_monitor(model.monitor_model(), own);
  auto* monitor = view->unit_pane()->findChild<MonitorView*>();
  ASSERT_NE(monitor, nullptr);
  auto* room = monitor->findChild<QScrollArea*>(QStringLiteral("monitorRoom"));
  ASSERT_NE(room, nullptr);
  for (const double scale : {2.0, 1.0}) {
    SCOPED_TRACE(scale);
    services.settings->set(appmodel::setting_keys::kTextScale, scale);
    view->findChild<TextSizeRoot*>()->refresh();
    view->resize(1100, 760);  // the window grew with the text; held at the default size here
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(monitor->content(), MonitorContent::UnitView);
    EXPECT_EQ(monitor->columns_stacked(), scale > 1.0);
    EXPECT_EQ(room->horizontalScrollBar()->maximum(), 0) << "the pane's body needs no sideways scroll";
    EXPECT_LE(room->widget()->width(), room->viewport()->width());
  }
}

// The line's report, out of sight behind a unit's pane, is not laid out on
// the line's changes; it is, with them, once it shows.
TEST_F(ContentViewTest, TheLinesReportIsLaidOutWhenItShows) {
  const std::string a = "7FF1:00000001", b = "7FF1:00000002";
  appmodel::TestAccess::set_connection(model, Connection::connected("Simulator"));
  appmodel::TestAccess::set_fixtures(model, {unit(a), unit(b)});
  appmodel::TestAccess::set_selected_uid(model, a);
  QCoreApplication::processEvents();
  auto* report = view->findChild<UniverseReportView*>(QStringLiteral("universeReport"));
  ASSERT_NE(report, nullptr);
  ASSERT_FALSE(report->isVisible());
  const QPointer<QWidget> page = report->widget();
  const QString counted = find_named<QLabel>(report, QStringLiteral("reportCounts"))->text();
  appmodel::TestAccess::set_snapshots(model.readings(), {{b, std::make_shared<const findings::snapshot::DiagnosticSnapshot>()}});
  QCoreApplication::processEvents();
  EXPECT_EQ(find_named<QLabel>(report, QStringLiteral("reportCounts"))->text(), counted)
      << "left as it was while out of sight";

  model.select_sidebar(std::string("line"));
  QCoreApplication::processEvents();
  ASSERT_TRUE(report->isVisible());
  EXPECT_EQ(report->widget(), page.data()) << "brought up to date in place";
  EXPECT_EQ(find_named<QLabel>(report, QStringLiteral("reportCounts"))->text(),
            "Units listed: 2 · with a report: 1");
}

TEST_F(ContentViewTest, ReadOnceAndTakeSnapshotWaitWhileBusy) {
  const std::string uid = "7FF1:00000001";
  appmodel::TestAccess::set_connection(model, Connection::connected("Simulator"));
  appmodel::TestAccess::set_fixtures(model, {unit(uid)});
  appmodel::TestAccess::set_left_alone(model.readings(), {uid});
  appmodel::TestAccess::set_selected_uid(model, uid);
  UnitPane* pane = view->unit_pane();
  ASSERT_TRUE(pane->isVisible());
  EXPECT_EQ(pane->body(), UnitBody::LeftAloneUnread);
  EXPECT_EQ(view->windowTitle(), QString::fromStdString(unit(uid).title()));
  EXPECT_EQ(view->subtitle(), QString::fromStdString(uid));
  auto* read_once = find_named<QPushButton>(pane, QStringLiteral("readOnce"));
  EXPECT_TRUE(read_once->isEnabled());
  // The pane follows the model's changes in the next turn of the event loop.
  const auto settled = [] { QCoreApplication::processEvents(); };
  appmodel::TestAccess::set_busy(model, true);
  settled();
  EXPECT_FALSE(read_once->isEnabled());
  appmodel::TestAccess::set_left_alone(model.readings(), {});
  appmodel::TestAccess::set_not_read(model.readings(), {uid});
  settled();
  EXPECT_EQ(pane->body(), UnitBody::NoReport);
  auto* take = find_named<QPushButton>(pane, QStringLiteral("takeSnapshot"));
  EXPECT_FALSE(take->isEnabled());
  appmodel::TestAccess::set_busy(model, false);
  settled();
  EXPECT_TRUE(take->isEnabled());
  appmodel::TestAccess::set_not_read(model.readings(), {});
  settled();
  EXPECT_EQ(pane->body(), UnitBody::Reading);
  EXPECT_NE(veltrix::testing::find_by_text(pane, QStringLiteral("Reading 7FF1:00000001…")), nullptr);
  appmodel::TestAccess::set_mode(model, appmodel::DetailMode::Monitor);
  settled();
  EXPECT_EQ(pane->body(), UnitBody::Monitor);
  EXPECT_FALSE(find_named<QWidget>(pane, QStringLiteral("reportHelp"))->isVisible());
}


// The whole line watched with its sensors in the default window (1100×760,
// the pane as that window gives it beside the fixture list) at actual size:
// the units' table has every column in view, the worst sensor's included,
// while every unit answers (the worst sensor had held 180 as its least); the
// status column is 14 wide. Once one stops answering ("not answering"
// widens its column) the columns still stand whole in view: beside the
// events or, where the pane is too narrow for both, above them.
TEST_F(ContentViewTest, TheLinesUnitsNeedNoSidewaysScrollInTheDefaultWindow) {
  namespace rec = appmodel::monitor_test;
  const std::vector<std::string> uids = {"7FF1:00000001", "7FF1:00000002", "7FF1:00000003"};
  view->resize(1100, 760);
  appmodel::TestAccess::set_connection(model, Connection::connected("Simulator"));
  std::vector<appmodel::Fixture> fixtures;
  session::LineStart start;
  for (std::size_t i = 0; i < uids.size(); ++i) {
    fixtures.push_back(unit(uids[i]));
    auto snapshot = rec::snapshot(uids[i]);
    snapshot.identity.device_label = rdm::pid::text::Text::read_back("Wash " + std::to_string(i + 1), 32);
    snapshot.config.start_address = static_cast<std::uint16_t>(1 + 16 * i);
    snapshot.sensors = {rec::reading(1, "Head temperature", 40, {20, 60}, true),
                        rec::reading(2, "LED board temperature", 38, {10, 70}, true)};
    start.baseline.push_back(snapshot);
  }
  appmodel::TestAccess::set_fixtures(model, fixtures);
  appmodel::TestAccess::set_selected_uid(model, uids[0]);
  appmodel::TestAccess::set_mode(model, appmodel::DetailMode::Monitor);
  auto line = std::make_shared<appmodel::LineMonitorState>(start, std::chrono::seconds(2), true,
                                                           std::chrono::system_clock::time_point{});
  appmodel::TestAccess::set_line_monitor(model.monitor_model(), line);
  appmodel::TestAccess::set_running(*line, true);
  auto* monitor = view->unit_pane()->findChild<MonitorView*>();
  ASSERT_NE(monitor, nullptr);
  for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
  ASSERT_EQ(monitor->content(), MonitorContent::LineBody);
  QTableView* table = monitor->line_body()->units();
  QScrollArea* column = nullptr;
  for (QWidget* up = table->parentWidget(); up && !column; up = up->parentWidget())
    column = qobject_cast<QScrollArea*>(up);
  ASSERT_NE(column, nullptr);
  QHeaderView* header = table->horizontalHeader();
  struct Round {
    const char* what;
    std::size_t silent;  // the unit that does not answer; past the end: none
  };
  std::uint64_t at = 1'002'000;
  for (const Round& round : {Round{"every unit answering", uids.size()}, Round{"one stopped answering", 1}}) {
    SCOPED_TRACE(round.what);
    std::map<std::string, tasks::poll::LeanSample> latest;
    for (std::size_t i = 0; i < uids.size(); ++i)
      latest[uids[i]] = i == round.silent ? rec::sample(at, false)
                                          : rec::sample(at, true, {rec::sensor(0, 1, 41, findings::assess::Severity::Ok),
                                                                   rec::sensor(0, 2, 39, findings::assess::Severity::Ok)});
    at += 2000;
    appmodel::TestAccess::set_latest(*line, latest);
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(header->count(), 6);
    EXPECT_EQ(header->sectionSize(0), 14);
    EXPECT_GE(header->sectionSize(5), 120);
    EXPECT_EQ(column->horizontalScrollBar()->maximum(), 0)
        << "the units' column scrolls sideways by " << column->horizontalScrollBar()->maximum();
    EXPECT_LE(header->length(), table->viewport()->width()) << "the worst sensor cut at the table's edge";
    // With room to spare every head stands whole.
    for (int section = 1; section < header->count(); ++section)
      EXPECT_EQ(table->model()->headerData(section, Qt::Horizontal).toString(),
                table->model()->headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString())
          << "head " << section << " cut in a window with room for it";
  }
}

// The same line on a laptop's screen (1366 × 736 work area) and on a
// 1280 × 720 one at every larger text size, and under a desktop font of 14
// and 16 pt, the window as wide as it opens there, whether every unit
// answers or one does not: nothing scrolls
// sideways, neither the pane nor the units' column nor the table, which
// shows every unit and its columns whole within its width, "Now", "Events"
// and the worst sensor in view. Where the pane is too narrow for units and
// events side by side, the units stand above the events, as the one-unit
// monitor's columns do, and where it is narrower still the names and then
// the worst sensor give way (cut, whole in their tooltip). Only the dot,
// the name and the address had been in view at 2.0.
TEST_F(ContentViewTest, TheLinesUnitsNeedNoSidewaysScrollOnALaptopOrA1280WideScreen) {
  namespace rec = appmodel::monitor_test;
  const std::vector<std::string> uids = {"7FF1:00000001", "7FF1:00000002", "7FF1:00000003"};
  appmodel::TestAccess::set_connection(model, Connection::connected("Simulator"));
  std::vector<appmodel::Fixture> fixtures;
  session::LineStart start;
  for (std::size_t i = 0; i < uids.size(); ++i) {
    fixtures.push_back(unit(uids[i]));
    auto snapshot = rec::snapshot(uids[i]);
    snapshot.identity.device_label = rdm::pid::text::Text::read_back("Wash " + std::to_string(i + 1), 32);
    snapshot.config.start_address = static_cast<std::uint16_t>(1 + 16 * i);
    snapshot.sensors = {rec::reading(1, "Head temperature", 40, {20, 60}, true)};
    start.baseline.push_back(snapshot);
  }
  appmodel::TestAccess::set_fixtures(model, fixtures);
  appmodel::TestAccess::set_selected_uid(model, uids[0]);
  appmodel::TestAccess::set_mode(model, appmodel::DetailMode::Monitor);
  auto line = std::make_shared<appmodel::LineMonitorState>(start, std::chrono::seconds(2), true,
                                                           std::chrono::system_clock::time_point{});
  appmodel::TestAccess::set_line_monitor(model.monitor_model(), line);
  appmodel::TestAccess::set_running(*line, true);
  auto* monitor = view->unit_pane()->findChild<MonitorView*>();
  ASSERT_NE(monitor, nullptr);
  auto* room = monitor->findChild<QScrollArea*>(QStringLiteral("monitorRoom"));
  ASSERT_NE(room, nullptr);
  std::uint64_t at = 1'002'000;
  // The desktop's own font (0) at each larger text size, and the large
  // desktop fonts at theirs.
  std::vector<std::pair<int, double>> desktops;
  for (const double scale : {1.3, 1.5, 1.75, 2.0}) desktops.emplace_back(0, scale);
  for (const testing_desktops::LargeDesktop& desktop : testing_desktops::kLargeDesktops)
    desktops.emplace_back(desktop.points, desktop.scale);
  for (const QRect& screen : {QRect(0, 32, 1366, 736), QRect(0, 32, 1280, 688)})
  for (const auto& [points, scale] : desktops) {
    ScreenRoomForTests small(screen);
    std::optional<testing_cells::DesktopFont> font;
    if (points > 0) font.emplace(testing_desktops::LargeDesktop{points, scale}.font());
    services.settings->set(appmodel::setting_keys::kTextScale, scale);
    view->findChild<TextSizeRoot*>()->refresh();
    view->resize(screen.width() - (view->frameGeometry().width() - view->width()), screen.height() - 36);
    for (const std::size_t silent : {uids.size(), std::size_t{1}}) {
      SCOPED_TRACE(::testing::Message() << screen.width() << " wide at " << scale
                                        << (points > 0 ? " under a " + std::to_string(points) + " pt desktop font" : "")
                                        << (silent < uids.size() ? ", one not answering" : ", all answering"));
      std::map<std::string, tasks::poll::LeanSample> latest;
      for (std::size_t i = 0; i < uids.size(); ++i)
        latest[uids[i]] = i == silent ? rec::sample(at, false)
                                      : rec::sample(at, true, {rec::sensor(0, 1, 41, findings::assess::Severity::Ok)});
      at += 2000;
      appmodel::TestAccess::set_latest(*line, latest);
      for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
      ASSERT_EQ(monitor->content(), MonitorContent::LineBody);
      QTableView* table = monitor->line_body()->units();
      QScrollArea* column = nullptr;
      for (QWidget* up = table->parentWidget(); up && !column; up = up->parentWidget())
        column = qobject_cast<QScrollArea*>(up);
      ASSERT_NE(column, nullptr);
      EXPECT_EQ(room->horizontalScrollBar()->maximum(), 0) << "the pane scrolls sideways";
      EXPECT_EQ(column->horizontalScrollBar()->maximum(), 0) << "the units' column scrolls sideways";
      EXPECT_FALSE(table->horizontalScrollBar()->isVisible()) << "the table scrolls inside the column";
      EXPECT_FALSE(table->verticalScrollBar()->isVisible()) << "a unit hidden below the table's edge";
      EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width()) << "a column cut at the table's edge";
      const QRect shown(table->viewport()->mapTo(column->viewport(), QPoint(0, 0)), table->viewport()->size());
      EXPECT_TRUE(column->viewport()->rect().contains(QRect(shown.topLeft(), QSize(shown.width(), 1))))
          << "the table's width out of the column's view";
      const auto* cells = static_cast<const QAbstractItemView*>(table);
      // A head is whole, or cut with an ellipsis (the header draws none) and whole in its tooltip.
      const QHeaderView* header = table->horizontalHeader();
      for (int section = 1; section < header->count(); ++section) {
        const QString head = table->model()->headerData(section, Qt::Horizontal).toString();
        const QString whole = table->model()->headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString();
        EXPECT_TRUE(head == whole || head.endsWith(QChar(0x2026))) << "head " << section << " cut to " << head.toStdString();
        EXPECT_LE(QFontMetrics(header->font()).horizontalAdvance(head), header->sectionSize(section))
            << "head " << section << " wider than its column";
      }
      // "Events" whole; "Now" whole, or where it is the last to give way
      // (16 pt at 2.0 with a unit silent), once the names are down to a
      // letter, cut with the whole word in its tooltip, the silent units
      // named under the table ("answering" had been cut to "answ…" beside
      // names of four letters).
      for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QModelIndex events = table->model()->index(row, 4);
        EXPECT_GE(table->columnWidth(4), cells->sizeHintForIndex(events).width()) << "events of row " << row;
        const QModelIndex now = table->model()->index(row, 3);
        if (table->columnWidth(3) < cells->sizeHintForIndex(now).width()) {
          EXPECT_EQ(now.data(Qt::ToolTipRole).toString(), now.data().toString()) << "Now of row " << row << " cut";
          EXPECT_TRUE(points == 16 && scale == 2.0 && silent < uids.size())
              << "Now of row " << row << " cut before the other columns gave way";
          EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("F…"))
              << "Now of row " << row << " cut before the names gave way to a letter";
        }
      }
      EXPECT_GE(table->columnWidth(5), 70) << "the worst sensor's sparkline cut";
      if (monitor->line_body()->stacked()) {
        const QWidget* events = monitor->line_body()->events();
        EXPECT_GE(events->mapTo(monitor->line_body(), QPoint(0, 0)).y(),
                  column->mapTo(monitor->line_body(), QPoint(0, column->height())).y())
            << "the events stand below the units";
      }
    }
  }
}

// A written report is said once, in its alert, with the keyboard on it, even
// where the desktop shows no file manager (the real desktop services with no
// session bus and nothing that opens a folder): no second box comes over the
// window, and Escape, Return and its OK's access key each close the alert.
TEST(ProblemReportAlert, OneAlertWithTheKeyboardEvenWhereNoFileManagerShowsTheFile) {
  appmodel::ModelServicesForTest test;
  appmodel::ModelServices services = test.services();
  services.platform = std::make_shared<DesktopServices>(QDBusConnection(QStringLiteral("none-session")),
                                                        QDBusConnection(QStringLiteral("none-system")));
  AppModel model(services);
  QuitHandshake quit{[](appmodel::ConnectModel&) { return QtFuture::makeReadyFuture(); },
                     std::chrono::milliseconds(100)};
  ContentView view(model, quit,
                   ContentView::Services{[](const QString&) {}, [] { return std::string("reports@example.org"); }});
  view.show();
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  struct Key {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  for (const Key& key : {Key{"Escape", Qt::Key_Escape, Qt::NoModifier}, Key{"Return", Qt::Key_Return, Qt::NoModifier},
                         Key{"Alt+O", Qt::Key_O, Qt::AltModifier}}) {
    SCOPED_TRACE(key.what);
    model.wire_log_model().report_problem(test.dir.path().string());
    ASSERT_TRUE(wait_until([&] { return model.wire_log_model().problem_report().has_value(); },
                           std::chrono::seconds(10)));
    QMessageBox* saved = view.alerts()->current();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->objectName(), QStringLiteral("problemReportAlert"));
    EXPECT_TRUE(wait_until([&] { return QApplication::activeWindow() == saved; }))
        << "the active window is "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    QCoreApplication::processEvents();
    QStringList over;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && window != &view) over << window->objectName();
    EXPECT_EQ(over, QStringList{QStringLiteral("problemReportAlert")});
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->window(), saved);
    QTest::keyClick(keys, key.key, key.modifiers);
    EXPECT_TRUE(wait_until([&] { return !model.wire_log_model().problem_report(); }, std::chrono::seconds(2)));
    // What a failed attempt left up goes before the next key is tried.
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && window != &view) window->close();
    wait_until([&] { return !view.alerts()->current(); }, std::chrono::seconds(1));
  }
}

// By the keyboard alone: Tab goes round the whole main window from the
// report's sensor table, reaching every control shown and coming back; the
// table holds it no longer than any other control (the arrows move in it).
TEST_F(ContentViewTest, TabGoesRoundTheWholeWindowFromTheReportsSensorTable) {
  namespace rec = appmodel::monitor_test;
  const std::string a = "7FF1:00000001";
  appmodel::TestAccess::set_connection(model, Connection::connected("Simulator"));
  appmodel::TestAccess::set_fixtures(model, {unit(a)});
  auto snapshot = rec::snapshot(a);
  snapshot.sensors = {rec::reading(1, "Head temperature", 40, {20, 60}, true), rec::reading(2, "Head fan speed", 2150)};
  appmodel::TestAccess::set_snapshots(model.readings(),
                                      {{a, std::make_shared<const findings::snapshot::DiagnosticSnapshot>(snapshot)}});
  appmodel::TestAccess::set_selected_uid(model, a);
  QTableView* sensors = nullptr;
  ASSERT_TRUE(wait_until([&] {
    sensors = find_named<QTableView>(view.get(), QStringLiteral("sensorRows"));
    return sensors && sensors->isVisible();
  }));
  EXPECT_EQ(testing_tab::tab_round_faults(view.get(), sensors), "");
}

}  // namespace content_view_test
}  // namespace veltrix::ui
