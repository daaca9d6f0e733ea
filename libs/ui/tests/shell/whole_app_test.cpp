// The whole program on the simulated line, as a technician reaches it: every
// sheet and window opens from its menu command (or the row menu or sheet
// button that is its only way in) and shows, and closes again leaving the
// bench idle. Each sheet opens with the keyboard on a control it shows; each
// window closes by its keys (Ctrl+W everywhere, Escape where the window only
// shows something).

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>

#include "model_fixture.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/shell/about_panel.hpp"
#include "veltrix/ui/shell/app_windows.hpp"
#include "veltrix/ui/shell/command_menus.hpp"
#include "veltrix/ui/shell/quit_handshake.hpp"
#include "veltrix/ui/shell/settings_window.hpp"
#include "veltrix/ui/shell/sheet_presenter.hpp"

namespace veltrix::ui {
namespace {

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
    quit = std::make_unique<QuitHandshake>([](AppModel&) { return QtFuture::makeReadyFuture(); },
                                           100ms);
    app = std::make_unique<AppWindows>(*model, *quit, nullptr);
    app->main_window().show();
    model->connect_simulated();
    ASSERT_TRUE(wait_until([&] { return idle() && !model->fixtures().empty(); }, kLong));
    model->select(kHead);
    ASSERT_TRUE(wait_until([&] { return idle() && model->snapshots().contains(kHead); }, kLong));
  }
  void TearDown() override {
    if (app) close_all();
    model->disconnect();
    QTest::qWait(20);
    app.reset();
    quit.reset();
    model.reset();
    QTest::qWait(20);  // the model's tasks, woken as it went, return
  }

  bool idle() const {
    return model->connection().kind == Connection::Kind::Connected && !model->busy() &&
           !model->discovering();
  }
  bool watching() const { return model->monitor() && !model->monitor()->ended(); }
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet)) << id;
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr) << id << " opened with the keyboard nowhere";
    EXPECT_EQ(keys->window(), sheet) << id;
    EXPECT_TRUE(keys->isVisible()) << id << ": the keyboard is on a hidden " << keys->metaObject()->className();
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << id;
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : window;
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
  model->finish_repair(kHead);
  ASSERT_TRUE(wait_until([&] { return model->finish().has_value(); }, kLong));
  model->run_finish();
  ASSERT_TRUE(wait_until([&] { return idle() && model->finish() && model->finish()->result; }, kLong));
  close_all();
  reaches(C::RepairSheet, [&] { return sheet_shows("repairSheet"); }, "repairSheet");
  close_all();

  // A model file offered for the unit.
  reaches(C::ContributeModel, [&] { return sheet_shows("profileSheet"); }, "profileSheet");
  close_all();
}

TEST_F(WholeApp, EveryWindowOpensFromItsCommand) {
  // An earlier visit to compare with: the unit read again.
  model->take_snapshot();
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
  // The windows that only show something close on Escape too.
  for (const auto& [command, window] : {rows[1], rows[4], rows[5]}) {
    reaches(command, [&] { return window_shows(window); }, window);
    wait_until([&] { return idle(); }, kLong);
    closes_by_key(app->windows().window(QString::fromLatin1(window)), window, true);
    close_all();
  }
  reaches(C::About, [&] { return app->about()->dialog() && app->about()->dialog()->isVisible(); }, "About");
  close_all();

  // The settings window, each tab following the model's and back.
  reaches(C::Settings, [&] { return app->settings_window() && app->settings_window()->isVisible(); }, "Settings");
  auto* tabs = app->settings_window()->findChild<QTabWidget*>(QStringLiteral("settingsTabs"));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 3);
  for (int tab = 0; tab < tabs->count(); ++tab) {
    model->set_settings_tab(static_cast<appmodel::SettingsTab>(tab));
    EXPECT_EQ(tabs->currentIndex(), tab);
    EXPECT_TRUE(tabs->currentWidget()->isVisible());
  }
  closes_by_key(app->settings_window(), "settings", true);
  reaches(C::Settings, [&] { return app->settings_window() && app->settings_window()->isVisible(); }, "Settings");
  closes_by_key(app->settings_window(), "settings", false);
  close_all();
}

}  // namespace
}  // namespace veltrix::ui
