// The whole program on the simulated line, as a technician reaches it: every
// sheet and window opens from its menu command (or the row menu or sheet
// button that is its only way in) and shows, and closes again leaving the
// bench idle. Each sheet opens with the keyboard on a control it shows; each
// window closes by its keys (Ctrl+W everywhere, Escape but in the line plan,
// whose Escape is its step's); every window opens whole on a laptop's screen
// over the main window, and the menus' items and the sheets' buttons have
// access keys.

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <filesystem>
#include <functional>

#include "model_fixture.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/app/app_windows.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/shell/about_panel.hpp"
#include "veltrix/ui/shell/command_menus.hpp"
#include "veltrix/ui/shell/quit_handshake.hpp"
#include "veltrix/ui/shell/settings_window.hpp"
#include "veltrix/ui/shell/sheet_presenter.hpp"
#include "veltrix/ui/toolbox/access_keys.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/sheet_placement.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "toolbox/cut_cells.hpp"
#include "toolbox/large_desktops.hpp"

namespace veltrix::ui {
namespace whole_app_test {

using namespace std::chrono_literals;
using appmodel::AppModel;
using appmodel::Connection;
using C = MenuCommand;
using veltrix::testing::wait_until;

constexpr auto kLong = std::chrono::seconds(60);
const std::string kHead = "4D50:0A1B2C3D";

class WholeApp : public ::testing::Test {
 protected:
  void SetUp() override {
    model = std::make_unique<AppModel>(services.services());
    quit = std::make_unique<QuitHandshake>([](appmodel::ConnectModel&) { return QtFuture::makeReadyFuture(); },
                                           100ms);
    app = std::make_unique<AppWindows>(*model, *quit, nullptr);
    app->main_window().show();
    model->connect_model().connect_simulated();
    ASSERT_TRUE(wait_until([&] { return idle() && !model->fixtures().empty(); }, kLong));
    model->select(kHead);
    ASSERT_TRUE(wait_until(
        [&] { return idle() && model->readings().snapshots().contains(kHead); }, kLong));
  }
  void TearDown() override {
    if (app) close_all();
    model->connect_model().disconnect();
    // The line's last calls and its client's end.
    EXPECT_TRUE(testing::settled());
    app.reset();
    quit.reset();
    model.reset();
    EXPECT_TRUE(testing::settled());  // the model's tasks, woken as it went, return
  }

  bool idle() const {
    return model->connection().kind == Connection::Kind::Connected && !model->busy() &&
           !model->reading_model().discovering();
  }
  bool watching() const {
    return model->monitor_model().monitor() && !model->monitor_model().monitor()->ended();
  }
  QAction* action(MenuCommand command) const { return app->main_window().menus()->action(command); }
  SheetPresenter& sheets() const { return *app->main_window().sheets(); }

  // The command's item is offered; chosen, `shown` comes true.
  void reaches(MenuCommand command, const std::function<bool()>& shown, const char* what) {
    QAction* item = action(command);
    ASSERT_NE(item, nullptr) << what;
    app->main_window().menus()->refresh();
    ASSERT_TRUE(item->isVisible() && item->isEnabled())
        << what << " (" << item->text().toStdString() << ")";
    item->trigger();
    EXPECT_TRUE(wait_until(shown, kLong))
        << what << " did not show (up: \"" << sheets().current_id().toStdString() << "\")";
  }
  bool sheet_shows(const char* id) const {
    return sheets().current_id() == QString::fromLatin1(id) && sheets().current() &&
           sheets().current()->isVisible();
  }
  bool window_shows(const char* id) const {
    QWidget* window = app->windows().window(QString::fromLatin1(id));
    return window && window->isVisible();
  }
  // Closes what is up as the technician would (Escape on a sheet, the
  // window's close), then waits for the bench to be idle again.
  void close_all() {
    for (int round = 0; round < 8 && sheets().current(); ++round) {
      QDialog* sheet = sheets().current();
      sheet->reject();
      if (wait_until([&] { return sheets().current() != sheet; }, 2s)) continue;
      // A sheet that Escape leaves up (the channel walk, a finished edit)
      // goes by its own buttons.
      press(sheet,
            {"walkFinish", "walkClose", "finishDone", "configDone", "templateDone", "dmxDone"});
    }
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window != &app->main_window() && window->isVisible()) window->close();
    wait_until([&] { return idle(); }, kLong);
  }
  // The keyboard is on a shown control of the sheet up now once it is active.
  void keys_in_sheet(const char* id) {
    QDialog* sheet = sheets().current();
    ASSERT_NE(sheet, nullptr) << id;
    // Where the keyboard lands, if the sheet put it anywhere, is a control it shows.
    if (QWidget* keys = sheet->focusWidget()) {
      EXPECT_TRUE(keys->isVisible()) << id << ": the keyboard is on a hidden " << keys->metaObject()->className();
    }
    // A dialog of the main window, titled by what it is.
    EXPECT_EQ(sheet->parentWidget(), &app->main_window()) << id;
    EXPECT_EQ(sheet->windowType(), Qt::Dialog) << id;
    EXPECT_FALSE(sheet->windowFlags().testFlag(Qt::WindowMinimizeButtonHint)) << id;
    EXPECT_TRUE(sheet->windowTitle().endsWith(QString::fromUtf8(" — Veltrix"))) << id << ": "
                                                                                  << sheet->windowTitle().toStdString();
  }
  // The window closes by a key sent where the keyboard is.
  void closes_by_key(QWidget* window, const char* id, bool escape) {
    ASSERT_NE(window, nullptr) << id;
    const QPointer<QWidget> shown(window);
    window->activateWindow();
    // Offscreen a window may never become active; the key goes to it all the same.
    (void)QTest::qWaitFor([&] { return !shown || shown->isActiveWindow(); }, 2000);
    // A window that went while it was being activated has nothing left to close.
    if (!shown) return;
    QWidget* keys = shown->focusWidget() ? shown->focusWidget() : shown.data();
    if (escape)
      QTest::keyClick(keys, Qt::Key_Escape);
    else
      QTest::keyClick(keys, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(wait_until([&] { return !shown || !shown->isVisible(); }, 2s))
        << id << (escape ? " stayed open after Escape" : " stayed open after Ctrl+W");
  }
  // Presses the first of `names` shown and enabled in `sheet`, then waits
  // for the bench to be idle.
  void press(QDialog* sheet, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      auto* button = sheet->findChild<QPushButton*>(QString::fromLatin1(name));
      if (!button || !button->isVisible() || !button->isEnabled()) continue;
      button->click();
      wait_until([&] { return idle(); }, kLong);
      return;
    }
  }

  appmodel::ModelServicesForTest services;
  std::unique_ptr<AppModel> model;
  std::unique_ptr<QuitHandshake> quit;
  std::unique_ptr<AppWindows> app;
};

TEST_F(WholeApp, EverySheetOpensFromItsCommand) {
  struct Row {
    MenuCommand command;
    const char* sheet;
  };
  const Row rows[] = {
      {C::Connect, "connectSheet"},
      {C::SetLabel, "labelSheet"},
      {C::ChangeAddressAndMode, "configEditSheet"},
      {C::FinishRepair, "finishSheet"},
      {C::MatchOthers, "templateSheet"},
      {C::FiledStandards, "standardsSheet"},
      {C::SendDmx, "dmxSheet"},
      {C::WalkChannels, "channelWalkSheet"},
      {C::SweepModes, "sweepSheet"},
      {C::ConsoleModes, "gdtfSheet"},
      {C::GdtfLibrary, "gdtfLibrarySheet"},
      {C::GdtfShare, "shareSheet"},
      {C::PidLibrary, "pidLibrarySheet"},
      {C::CheckBehaviour, "behaviourSheet"},
      {C::BackUpBenchData, "backupSheet"},
  };
  services.platform->folder_answer = QString::fromStdString(services.dir.path().string());
  for (const Row& row : rows) {
    reaches(row.command, [&] { return sheet_shows(row.sheet); }, row.sheet);
    keys_in_sheet(row.sheet);
    close_all();
    EXPECT_FALSE(sheets().current()) << row.sheet << " stayed up";
  }

  // The backup just written, opened for restoring: its preview shows.
  for (const auto& entry : std::filesystem::directory_iterator(services.dir.path()))
    if (entry.path().extension() == ".zip")
      services.platform->open_answer = {QString::fromStdString(entry.path().string())};
  ASSERT_FALSE(services.platform->open_answer.isEmpty()) << "no backup was written";
  reaches(C::RestoreFromBackup, [&] { return sheet_shows("backupSheet") && idle(); }, "restore preview");
  close_all();

  // The load test goes on a watched unit.
  reaches(C::StartMonitoring, [&] { return watching() && idle(); }, "monitoring");
  reaches(C::LoadTest, [&] { return sheet_shows("loadTestSheet"); }, "loadTestSheet");
  close_all();
  reaches(C::StopMonitoring, [&] { return !watching(); }, "monitoring's end");
  close_all();

  // The repair sheet, after the repair is finished.
  model->repair_model().finish_repair(kHead);
  ASSERT_TRUE(wait_until([&] { return model->repair_model().finish().has_value(); }, kLong));
  model->repair_model().run_finish();
  ASSERT_TRUE(wait_until(
      [&] {
        return idle() && model->repair_model().finish() && model->repair_model().finish()->result;
      },
      kLong));
  close_all();
  reaches(C::RepairSheet, [&] { return sheet_shows("repairSheet"); }, "repairSheet");
  close_all();

  // A model file offered for the unit.
  reaches(C::ContributeModel, [&] { return sheet_shows("profileSheet"); }, "profileSheet");
  close_all();
}

TEST_F(WholeApp, EveryWindowOpensFromItsCommand) {
  // An earlier visit to compare with: the unit read again.
  model->reading_model().take_snapshot();
  ASSERT_TRUE(wait_until([&] { return idle(); }, kLong));

  const std::pair<MenuCommand, const char*> rows[] = {
      {C::ChangeAddressesOnLine, "line-plan"}, {C::ExportRigSheet, "rig-sheet"}, {C::WireLog, "wire-log"},
      {C::CompareWithPrevious, "compare"},     {C::VeltrixHelp, "help"},         {C::ShowLicenses, "licenses"},
  };
  for (const auto& [command, window] : rows) {
    reaches(command, [&] { return window_shows(window); }, window);
    wait_until([&] { return idle(); }, kLong);
    closes_by_key(app->windows().window(QString::fromLatin1(window)), window, false);
    close_all();
  }
  // Every window but the line plan (whose Escape is its step's Cancel or Back) closes on Escape too.
  for (const auto& [command, window] : {rows[1], rows[2], rows[3], rows[4], rows[5]}) {
    reaches(command, [&] { return window_shows(window); }, window);
    wait_until([&] { return idle(); }, kLong);
    closes_by_key(app->windows().window(QString::fromLatin1(window)), window, true);
    close_all();
  }
  reaches(C::About, [&] { return app->about()->dialog() && app->about()->dialog()->isVisible(); }, "About");
  closes_by_key(app->about()->dialog(), "about", false);
  close_all();

  // The settings window, each tab following the model's and back.
  reaches(C::Settings, [&] { return app->settings_window() && app->settings_window()->isVisible(); }, "Settings");
  auto* tabs = app->settings_window()->findChild<QTabWidget*>(QStringLiteral("settingsTabs"));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 3);
  for (int tab = 0; tab < tabs->count(); ++tab) {
    appmodel::TestAccess::set_settings_tab(*model, static_cast<appmodel::SettingsTab>(tab));
    EXPECT_EQ(tabs->currentIndex(), tab);
    EXPECT_TRUE(tabs->currentWidget()->isVisible());
  }
  closes_by_key(app->settings_window(), "settings", true);
  reaches(C::Settings, [&] { return app->settings_window() && app->settings_window()->isVisible(); }, "Settings");
  closes_by_key(app->settings_window(), "settings", false);
  close_all();
}

// What a font is drawn at, in pixels, whether it was given in pixels or points.
int pixels_of(const QFont& font) {
  return QFontInfo(font).pixelSize();
}

// Every font a shown widget of `window` was given, and every font the models
// of its shown item views give their cells, that lies outside the sizes of
// the text styles at `scale` (the smallest is the caption's 10, the largest
// the large title's 26, both times the scale): the texts that did not follow.
QStringList fonts_off_the_scale(QWidget* window, double scale) {
  const int least = scaled_pixel_size(10, scale), most = scaled_pixel_size(26, scale);
  QStringList off;
  const auto check = [&](const QFont& font, const QString& what) {
    const int pixels = pixels_of(font);
    if (pixels < least || pixels > most) off << QStringLiteral("%1 at %2 px").arg(what).arg(pixels);
  };
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(window)) continue;
    const QString what =
        QStringLiteral("%1 \"%2\"")
            .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
    if (widget->testAttribute(Qt::WA_SetFont)) check(widget->font(), what);
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model())
      for (int row = 0; row < std::min(view->model()->rowCount(), 3); ++row)
        for (int column = 0; column < view->model()->columnCount(); ++column)
          if (const QVariant font = view->model()->index(row, column).data(Qt::FontRole);
              font.isValid())
            check(font.value<QFont>(), what + QStringLiteral(" cell %1,%2").arg(row).arg(column));
  }
  return off;
}

TEST_F(WholeApp, EveryTextFollowsTheScaleAndComesBack) {
  QAction *bigger = nullptr, *smaller = nullptr, *actual = nullptr;
  for (QAction* item :
       app->main_window().findChild<QMenu*>(QStringLiteral("viewMenu"))->actions()) {
    if (item->text() == QStringLiteral("Bigger")) bigger = item;
    if (item->text() == QStringLiteral("Smaller")) smaller = item;
    if (item->text() == QStringLiteral("Actual Size")) actual = item;
  }
  ASSERT_TRUE(bigger && smaller && actual);
  QWidget& main = app->main_window();
  const auto badge_pixels = [&] {
    const auto badges = main.findChildren<SeverityBadge*>();
    for (SeverityBadge* badge : badges)
      if (badge->isVisibleTo(&main)) return pixels_of(badge->font());
    return -1;
  };
  // The report's verdict, in the semibold caption.
  ASSERT_TRUE(wait_until([&] { return badge_pixels() == 10; }, 5s)) << badge_pixels();

  // The wire log beside the monitor pane watching the unit.
  reaches(
      C::WireLog, [&] { return window_shows("wire-log"); }, "wire log");
  appmodel::TestAccess::set_mode(*model, appmodel::DetailMode::Monitor);
  reaches(
      C::StartMonitoring, [&] { return watching() && idle(); }, "monitoring");
  QWidget* wire = app->windows().window(QStringLiteral("wire-log"));
  const auto shown = [&](double scale) {
    return fonts_off_the_scale(&main, scale) + fonts_off_the_scale(wire, scale);
  };
  EXPECT_EQ(shown(1.0), QStringList());

  for (int press = 0; press < 8; ++press) bigger->trigger();
  EXPECT_EQ(shown(2.0), QStringList());
  for (int press = 0; press < 12; ++press) smaller->trigger();
  EXPECT_EQ(shown(0.85), QStringList());
  actual->trigger();
  EXPECT_EQ(shown(1.0), QStringList());

  reaches(
      C::StopMonitoring, [&] { return !watching(); }, "monitoring's end");
  appmodel::TestAccess::set_mode(*model, appmodel::DetailMode::Report);
  ASSERT_TRUE(wait_until([&] { return badge_pixels() == 10; }, 5s)) << badge_pixels();
  bigger->trigger();
  bigger->trigger();
  EXPECT_EQ(badge_pixels(), 13);  // 10 × 1.3
  actual->trigger();
  EXPECT_EQ(badge_pixels(), 10);
}

// On a laptop's screen (1366 × 768 under a 32 px panel: a room 736 high)
// every window opens whole, at text size 1.0 and 2.0: the main window, and
// each auxiliary window and Settings centred over the main window (as far as
// the room lets it), no part of any past the room's edges.
TEST_F(WholeApp, EveryWindowOpensWholeOnALaptopScreenOverTheMainWindow) {
  const QRect laptop(0, 32, 1366, 736);
  const ScreenRoomForTests room(laptop);
  model->reading_model().take_snapshot();  // an earlier visit to compare with
  ASSERT_TRUE(wait_until([&] { return idle(); }, kLong));
  QWidget& main = app->main_window();
  main.hide();
  main.resize(1100, 760);
  main.show();
  EXPECT_TRUE(wait_until([&] { return laptop.contains(main.frameGeometry()); }, 2s))
      << "the main window " << main.frameGeometry().height() << " high at " << main.frameGeometry().top();

  QAction *bigger = nullptr, *actual = nullptr;
  for (QAction* item : main.findChild<QMenu*>(QStringLiteral("viewMenu"))->actions()) {
    if (item->text().remove('&') == QStringLiteral("Bigger")) bigger = item;
    if (item->text().remove('&') == QStringLiteral("Actual Size")) actual = item;
  }
  ASSERT_TRUE(bigger && actual);
  const std::pair<MenuCommand, const char*> rows[] = {
      {C::ChangeAddressesOnLine, "line-plan"}, {C::ExportRigSheet, "rig-sheet"}, {C::WireLog, "wire-log"},
      {C::CompareWithPrevious, "compare"},     {C::VeltrixHelp, "help"},         {C::ShowLicenses, "licenses"},
      {C::Settings, "settings"},
  };
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    if (scale == 2.0)
      for (int press = 0; press < 8; ++press) bigger->trigger();
    EXPECT_TRUE(wait_until([&] { return laptop.contains(main.frameGeometry()); }, 2s)) << "the main window";
    for (const auto& [command, id] : rows) {
      const bool settings = QLatin1String(id) == QLatin1String("settings");
      reaches(command, [&] { return settings ? app->settings_window() && app->settings_window()->isVisible()
                                             : window_shows(id); }, id);
      wait_until([&] { return idle(); }, kLong);
      QWidget* window = settings ? app->settings_window() : app->windows().window(QString::fromLatin1(id));
      ASSERT_NE(window, nullptr) << id;
      EXPECT_TRUE(wait_until([&] { return laptop.contains(window->frameGeometry()); }, 2s))
          << id << " " << window->frameGeometry().width() << "×" << window->frameGeometry().height() << " at "
          << window->frameGeometry().x() << "," << window->frameGeometry().y();
      const QRect over = frame_centred_over(main.frameGeometry(), window->frameGeometry().size(), laptop);
      EXPECT_LE((window->frameGeometry().center() - over.center()).manhattanLength(), 2)
          << id << " opens at " << window->frameGeometry().x() << "," << window->frameGeometry().y()
          << ", not over the main window";
      close_all();
    }
  }
  actual->trigger();
}

// At a larger text size the main window grows as much larger, as far as its
// screen has room: on a full-HD screen it is no longer the 1100 it is at
// 1.0, and on a laptop's it still stands whole.
TEST_F(WholeApp, TheMainWindowGrowsWithTheTextSizeAsFarAsItsScreenHasRoom) {
  QWidget& main = app->main_window();
  QAction *bigger = nullptr, *actual = nullptr;
  for (QAction* item : main.findChild<QMenu*>(QStringLiteral("viewMenu"))->actions()) {
    if (item->text().remove('&') == QStringLiteral("Bigger")) bigger = item;
    if (item->text().remove('&') == QStringLiteral("Actual Size")) actual = item;
  }
  ASSERT_TRUE(bigger && actual);
  struct Case {
    const char* what;
    QRect room;
  };
  for (const Case& c : {Case{"full HD", QRect(0, 0, 1920, 1080)}, Case{"a laptop", QRect(0, 32, 1366, 736)}}) {
    SCOPED_TRACE(c.what);
    const ScreenRoomForTests room(c.room);
    actual->trigger();
    main.hide();
    main.resize(1100, 760);
    main.show();
    ASSERT_TRUE(wait_until([&] { return c.room.contains(main.frameGeometry()); }, 2s));
    const QMargins frame = window_frame_margins(&main);
    const int room_width = c.room.width() - frame.left() - frame.right();
    EXPECT_EQ(main.width(), std::min(1100, room_width)) << "at 1.0";
    for (int press = 0; press < 8; ++press) bigger->trigger();
    EXPECT_TRUE(wait_until([&] { return main.width() == std::min(2200, room_width); }, 2s))
        << "at 2.0 the main window is " << main.width() << " wide";
    EXPECT_TRUE(wait_until([&] { return c.room.contains(main.frameGeometry()); }, 2s))
        << "at 2.0 the main window is " << main.frameGeometry().width() << "×" << main.frameGeometry().height();
    EXPECT_GT(main.height(), std::min(760, c.room.height() - frame.top() - frame.bottom()) - 1);
  }
  actual->trigger();
}

// Under a large desktop font the main window opens as much larger as its
// text, at actual size too, as far as its screen has room: on a full-HD
// screen at 16 pt it is no longer the 1100 × 760 that cut the sensors'
// names, and on a laptop's under a panel it still stands whole. The help
// window opens as much larger too.
TEST_F(WholeApp, AtALargeDesktopFontTheWindowsOpenAsMuchLargerAsTheirText) {
  QWidget& main = app->main_window();
  struct Case {
    const char* what;
    QRect room;
  };
  std::vector<testing_desktops::LargeDesktop> desktops{{14, 1.0}, {16, 1.0}};
  desktops.insert(desktops.end(), std::begin(testing_desktops::kLargeDesktops), std::end(testing_desktops::kLargeDesktops));
  for (const Case& c : {Case{"full HD", QRect(0, 0, 1920, 1080)}, Case{"a laptop", QRect(0, 32, 1366, 736)}})
    for (const testing_desktops::LargeDesktop& desktop : desktops) {
      SCOPED_TRACE(std::string(c.what) + ", " + desktop.name());
      const ScreenRoomForTests room(c.room);
      main.hide();
      main.resize(1100, 760);
      const testing_cells::DesktopFont font(desktop.font());
      model->store_text_scale(desktop.scale);
      main.show();
      ASSERT_TRUE(wait_until([&] { return c.room.contains(main.frameGeometry()); }, 2s))
          << main.frameGeometry().width() << "×" << main.frameGeometry().height();
      const QMargins frame = window_frame_margins(&main);
      const int room_width = c.room.width() - frame.left() - frame.right();
      const int room_height = c.room.height() - frame.top() - frame.bottom();
      EXPECT_TRUE(wait_until([&] { return main.width() == std::min(side_for_text(1100, desktop.scale), room_width); }, 2s))
          << "the main window is " << main.width() << " wide";
      EXPECT_GE(main.height(), std::min(side_for_text(760, desktop.scale), room_height));

      reaches(C::VeltrixHelp, [&] { return window_shows("help"); }, "help");
      QWidget* help = app->windows().window(QStringLiteral("help"));
      ASSERT_NE(help, nullptr);
      EXPECT_TRUE(wait_until([&] { return c.room.contains(help->frameGeometry()); }, 2s));
      EXPECT_GE(help->width(), std::min(side_for_text(980, desktop.scale), room_width) - 1);
      auto* topics = help->findChild<QWidget*>(QStringLiteral("helpTopics"));
      ASSERT_NE(topics, nullptr);
      EXPECT_GE(topics->width(), std::min(side_for_text(200, desktop.scale), room_width / 3))
          << "the topics beside the page";
      close_all();
    }
  model->store_text_scale(1.0);
}

// Load Test with nothing watched starts the unit's monitor for its plan;
// Escape on the sheet (or its Cancel) leaves nothing running.
TEST_F(WholeApp, ACancelledLoadTestLeavesNoMonitorRunning) {
  for (const char* how : {"Escape", "Cancel"}) {
    SCOPED_TRACE(how);
    ASSERT_FALSE(watching());
    reaches(C::LoadTest, [&] { return sheet_shows("loadTestSheet") && watching() && idle(); }, "loadTestSheet");
    QDialog* sheet = sheets().current();
    ASSERT_NE(sheet, nullptr);
    if (QString::fromLatin1(how) == QStringLiteral("Escape")) {
      QTest::keyClick(sheet, Qt::Key_Escape);
    } else {
      QPushButton* cancel = nullptr;
      for (auto* button : sheet->findChildren<QPushButton*>())
        if (QString(button->text()).remove('&') == QStringLiteral("Cancel")) cancel = button;
      ASSERT_NE(cancel, nullptr);
      cancel->click();
    }
    ASSERT_TRUE(wait_until([&] { return !sheets().current(); }, 2s));
    EXPECT_TRUE(wait_until([&] { return !watching() && idle(); }, kLong)) << "a monitor runs on";
    EXPECT_FALSE(model->monitor_model().monitor()) << "a record of the monitor the sheet started stayed";
    ASSERT_TRUE(testing::settled());
    EXPECT_FALSE(sheets().current()) << "something came up after the sheet: " << sheets().current_id().toStdString();
  }
}

// Every item of the menus has an access key (the menus' titles keep
// theirs), given as the menu opens: one of its own for as many items as the
// menu's titles hold letters, shared only beyond that (the Fixture menu has
// more items than letters; 11 of its 31 had had none); and a sheet's
// buttons have theirs.
TEST_F(WholeApp, MenuItemsAndSheetButtonsHaveAccessKeys) {
  QMenuBar* bar = app->main_window().menuBar();
  QSet<QChar> titles;
  for (QAction* title : bar->actions()) {
    ASSERT_TRUE(title->menu());
    const QChar key = access_key_of(title->text());
    EXPECT_FALSE(key.isNull()) << title->text().toStdString();
    titles.insert(key);
    for (int opening = 0; opening < 2; ++opening) {  // again as it opens a second time
      SCOPED_TRACE(title->text().toStdString());
      Q_EMIT title->menu()->aboutToShow();
      QSet<QChar> keys, letters;
      int items = 0;
      for (QAction* item : title->menu()->actions()) {
        if (!item->isVisible() || item->isSeparator() || item->text().isEmpty() || item->menu()) continue;
        ++items;
        for (QChar c : item->text())
          if (c.isLetterOrNumber() && c.unicode() < 0x80) letters.insert(c.toLower());
        const QChar own = access_key_of(item->text());
        EXPECT_FALSE(own.isNull()) << item->text().toStdString() << " has no access key";
        if (!own.isNull()) keys.insert(own);
      }
      EXPECT_EQ(keys.size(), std::min<qsizetype>(items, letters.size())) << "keys shared while letters are free";
    }
  }
  EXPECT_EQ(titles.size(), bar->actions().size()) << "two menus share an access key";

  reaches(C::SetLabel, [&] { return sheet_shows("labelSheet"); }, "labelSheet");
  QDialog* sheet = sheets().current();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(wait_until([&] {
    for (auto* button : sheet->findChildren<QPushButton*>())
      if (button->isVisible() && !button->text().isEmpty() && access_key_of(button->text()).isNull()) return false;
    return true;
  }, 2s)) << "a button of the label sheet has no access key";
  close_all();
}

// Ctrl+Q quits with a sheet up, from where the keyboard is in it and with its
// edits unsaved: the sheet shadows the main window, whose own shortcut Qt
// then holds back.
TEST_F(WholeApp, CtrlQQuitsWithASheetUp) {
  reaches(C::SetLabel, [&] { return sheet_shows("labelSheet"); }, "labelSheet");
  QDialog* sheet = sheets().current();
  ASSERT_NE(sheet, nullptr);
  // The main window ends the event loop on the approval (QCoreApplication::exit),
  // which would leave every later event loop of this test program returning at
  // once: the approval is only looked at here.
  QObject::disconnect(quit.get(), &QuitHandshake::approved, nullptr, nullptr);
  QWidget* keys = sheet->focusWidget() ? sheet->focusWidget() : sheet;
  QTest::keyClicks(keys, QStringLiteral("rack 3"));
  QTest::keyClick(keys, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(wait_until([&] { return quit->replied(); }, 2s)) << "Ctrl+Q did nothing";
}

// Every font the main window and the wire log were given comes from the
// desktop's: under a 12 pt application font of another family each is of
// that family (or the desktop's fixed font, for the monospaced design), and
// the body is 12 pt where Qt draws it; the views had kept a family of their
// own at sizes of their own.
TEST_F(WholeApp, EveryTextTakesTheDesktopsFamily) {
  const QFont before = QApplication::font();
  QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 12));
  const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  QWidget& main = app->main_window();
  reaches(
      C::WireLog, [&] { return window_shows("wire-log"); }, "wire log");
  QWidget* wire = app->windows().window(QStringLiteral("wire-log"));
  QStringList others;
  for (QWidget* window : {&main, wire})
    for (QWidget* widget : window->findChildren<QWidget*>()) {
      if (!widget->isVisibleTo(window) || !widget->testAttribute(Qt::WA_SetFont)) continue;
      const QString family = widget->font().family();
      if (family != QStringLiteral("DejaVu Serif") && family != fixed)
        others << QStringLiteral("%1 \"%2\": %3")
                      .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), family);
    }
  EXPECT_EQ(others.join(QLatin1Char('\n')).toStdString(), "");
  EXPECT_EQ(pixels_of(ScaledFont{TextStyle::Body}.font(1.0)), pixels_of(QApplication::font()));
  QApplication::setFont(before);
}

// Whatever window or sheet has the keyboard, Ctrl++ and Ctrl+0 change the
// text size, and that window follows at once, as it follows a change of the
// desktop's font: every text it was given is of the new family and on the
// new scale. The keys had acted in the main window alone.
TEST_F(WholeApp, TheTextSizeKeysAndTheDesktopsFontReachEveryOpenWindow) {
  struct Row {
    MenuCommand command;
    const char* name;
    std::function<QWidget*()> shown;
  };
  const auto window = [this](const char* id) { return [this, id]() -> QWidget* { return window_shows(id) ? app->windows().window(QString::fromLatin1(id)) : nullptr; }; };
  const auto sheet = [this](const char* id) { return [this, id]() -> QWidget* { return sheet_shows(id) ? sheets().current() : nullptr; }; };
  const Row rows[] = {
      {C::WireLog, "wire log", window("wire-log")},
      {C::VeltrixHelp, "help", window("help")},
      {C::ShowLicenses, "licences", window("licenses")},
      {C::Settings, "settings",
       [this]() -> QWidget* {
         return app->settings_window() && app->settings_window()->isVisible() ? app->settings_window() : nullptr;
       }},
      {C::Connect, "connect sheet", sheet("connectSheet")},
      {C::SetLabel, "label sheet", sheet("labelSheet")},
      {C::SendDmx, "DMX sheet", sheet("dmxSheet")},
  };
  const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  const auto families_off = [&](QWidget* shown, const QString& family) {
    QStringList off;
    for (QWidget* widget : shown->findChildren<QWidget*>())
      if (widget->isVisibleTo(shown) && widget->testAttribute(Qt::WA_SetFont) && widget->font().family() != family &&
          widget->font().family() != fixed)
        off << QStringLiteral("%1 \"%2\": %3")
                   .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                        widget->font().family());
    return off.join(QLatin1Char('\n')).toStdString();
  };
  const auto key = [](QWidget* shown, int key) {
    shown->activateWindow();
    (void)QTest::qWaitFor([&] { return shown->isActiveWindow(); }, 2000);
    QWidget* keys = shown->focusWidget() ? shown->focusWidget() : shown;
    QTest::keyClick(keys, static_cast<Qt::Key>(key), Qt::ControlModifier);
  };
  const QFont before = QApplication::font();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QWidget* shown = nullptr;
    reaches(row.command, [&] { return (shown = row.shown()) != nullptr; }, row.name);
    ASSERT_NE(shown, nullptr);
    wait_until([&] { return idle(); }, kLong);
    const QPointer<QWidget> open(shown);
    key(shown, Qt::Key_Plus);
    EXPECT_EQ(model->text_scale(), 1.15) << "Ctrl++ did nothing";
    ASSERT_TRUE(open && open->isVisible()) << "the key closed it";
    EXPECT_EQ(fonts_off_the_scale(shown, 1.15), QStringList());
    QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 12));
    EXPECT_EQ(families_off(shown, QStringLiteral("DejaVu Serif")), "");
    QApplication::setFont(before);
    key(shown, Qt::Key_0);
    EXPECT_EQ(model->text_scale(), 1.0) << "Ctrl+0 did nothing";
    EXPECT_EQ(fonts_off_the_scale(shown, 1.0), QStringList());
    EXPECT_EQ(families_off(shown, before.family()), "");
    model->store_text_scale(1.0);
    close_all();
  }
}

}  // namespace whole_app_test
}  // namespace veltrix::ui
