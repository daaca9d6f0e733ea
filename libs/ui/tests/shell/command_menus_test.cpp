// The menu bar on the main window: its menus in order, items that follow the
// model as it changes, shortcuts that reach the main window's items but leave
// another window's own Ctrl+S alone, and the items that open windows.

#include "veltrix/ui/shell/command_menus.hpp"

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtGui/QFontInfo>
#include <QtGui/QShortcut>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyle>
#include <chrono>
#include <iterator>
#include <optional>
#include <vector>

#include "../mainwindow/view_fixture.hpp"
#include "fake_refresh_pace.hpp"
#include "../toolbox/cut_cells.hpp"
#include "../toolbox/large_desktops.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/help/help_menu_search.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace command_menus_test {

QStringList titles(const QList<QAction*>& actions) {
  QStringList out;
  for (QAction* action : actions) out << (action->isSeparator() ? QStringLiteral("—") : action->text());
  return out;
}

using MenuBarTest = MainWindowTest;

TEST_F(MenuBarTest, MenusInOrderAsLinuxProgramsHaveThem) {
  QStringList menus;
  for (QAction* menu : view->menuBar()->actions()) menus << menu->text();
  EXPECT_EQ(menus, (QStringList{"&File", "F&ixture", "&View", "&Help"})) << "each title with its Alt key";
  EXPECT_EQ(titles(view->file_menu()->actions()),
            (QStringList{"Back Up Now…", "Back Up Bench Data…", "Restore from Backup…", "—", "Interrupted Work…",
                         "—", "Settings…", "—", "Quit Veltrix"}));
  CommandMenus* menus_ = view->menus();
  const QList<QAction*> help = menus_->help_menu()->actions();
  ASSERT_GE(help.size(), 4);
  EXPECT_EQ(menus_->help_search()->field()->parent(), menus_->help_menu()) << "the search field comes first";
  EXPECT_EQ(titles(help.mid(1)),
            (QStringList{"Veltrix Help", "—", "Report a Problem…", "Show Software Licenses…", "—",
                         "Update PID Library…", "Check for Updates…", "—", "About Veltrix"}));
  EXPECT_EQ(menus_->action(MenuCommand::Quit)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  EXPECT_EQ(menus_->action(MenuCommand::TakeSnapshot)->shortcutContext(), Qt::WindowShortcut);
  EXPECT_EQ(menus_->action(MenuCommand::VeltrixHelp)->shortcutContext(), Qt::ApplicationShortcut);
  EXPECT_FALSE(menus_->action(MenuCommand::CheckForUpdates)->isEnabled()) << "no updater, no update checks";
}

TEST_F(MenuBarTest, ItemsFollowTheModel) {
  CommandMenus* menus_ = view->menus();
  QAction* snapshot = menus_->action(MenuCommand::TakeSnapshot);
  QAction* send = menus_->action(MenuCommand::SendDmx);
  QAction* release = menus_->action(MenuCommand::ReleaseDmx);
  EXPECT_FALSE(snapshot->isEnabled());
  appmodel::TestAccess::set_fixtures(model, {unit("7a70:00000001")});
  appmodel::TestAccess::set_selected_uid(model, std::string("7a70:00000001"));
  EXPECT_TRUE(snapshot->isEnabled());
  EXPECT_TRUE(send->isVisible());
  EXPECT_FALSE(release->isVisible());
  appmodel::TestAccess::set_dmx_hold(model.output_model(), tasks::output::HoldReport{});
  EXPECT_FALSE(send->isVisible());
  EXPECT_TRUE(release->isVisible());
  EXPECT_EQ(release->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
  appmodel::TestAccess::set_busy(model, true);
  EXPECT_FALSE(menus_->action(MenuCommand::Connect)->isEnabled());
  appmodel::TestAccess::set_busy(model, false);
  EXPECT_TRUE(menus_->action(MenuCommand::Connect)->isEnabled());

  QAction* recovery = menus_->action(MenuCommand::InterruptedWork);
  EXPECT_FALSE(recovery->isVisible());
  model.services().settings->set("backupFolder", "/tmp/backups");
  Q_EMIT menus_->file_menu()->aboutToShow();
  EXPECT_EQ(menus_->action(MenuCommand::BackUpNow)->text().remove('&'), QStringLiteral("Back Up Now"));
  EXPECT_TRUE(menus_->action(MenuCommand::BackUpNow)->text().contains('&')) << "an access key as the menu opens";
}

// Paced, as in the program's windows: a run of changes reaches the items
// once per spacing and ends on the last; a menu opening, or a command given,
// applies what waits first.
TEST_F(MenuBarTest, PacedItemsFollowARunOfChangesAndStandAsAMenuOpensOrACommandIsGiven) {
  using std::chrono::milliseconds;
  FakeRefreshPace pace;
  CommandMenus* menus_ = view->menus();
  menus_->set_pace(&pace);
  QAction* connect_item = menus_->action(MenuCommand::Connect);
  ASSERT_TRUE(connect_item->isEnabled());
  pace.advance(milliseconds(100));
  appmodel::TestAccess::set_busy(model, true);
  EXPECT_TRUE(connect_item->isEnabled()) << "applied in the next turn";
  QCoreApplication::processEvents();
  EXPECT_FALSE(connect_item->isEnabled()) << "the first change of a quiet spell";
  pace.advance(milliseconds(2));
  appmodel::TestAccess::set_busy(model, false);
  QCoreApplication::processEvents();
  EXPECT_FALSE(connect_item->isEnabled()) << "within the spacing: waits it out";
  pace.advance(milliseconds(14));
  EXPECT_TRUE(connect_item->isEnabled()) << "the last change, one spacing after the first";
  EXPECT_EQ(pace.waiting(), 0u);

  appmodel::TestAccess::set_busy(model, true);
  QCoreApplication::processEvents();
  ASSERT_TRUE(connect_item->isEnabled()) << "waits out the spacing";
  Q_EMIT menus_->fixture_menu()->aboutToShow();
  EXPECT_FALSE(connect_item->isEnabled()) << "a menu opens on the state as it stands";

  pace.advance(milliseconds(100));
  appmodel::TestAccess::set_busy(model, false);
  QCoreApplication::processEvents();
  ASSERT_TRUE(connect_item->isEnabled());
  pace.advance(milliseconds(1));
  appmodel::TestAccess::set_busy(model, true);
  QCoreApplication::processEvents();
  ASSERT_TRUE(connect_item->isEnabled());
  connect_item->trigger();
  EXPECT_FALSE(model.connect_model().show_connect()) << "a command the waiting change turned off does nothing";
  EXPECT_FALSE(connect_item->isEnabled());
}

TEST_F(MenuBarTest, CtrlSSnapshotsInTheMainWindowOnly) {
  appmodel::TestAccess::set_fixtures(model, {unit("7a70:00000001")});
  appmodel::TestAccess::set_selected_uid(model, std::string("7a70:00000001"));
  QSignalSpy snapshot(view->menus()->action(MenuCommand::TakeSnapshot), &QAction::triggered);
  view->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
  QTest::keyClick(view.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(snapshot.count(), 1);

  // Another window with its own Ctrl+S keeps it.
  QWidget other;
  auto* save = new QShortcut(QKeySequence::Save, &other);
  save->setContext(Qt::WindowShortcut);
  QSignalSpy saved(save, &QShortcut::activated);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  QTest::keyClick(&other, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saved.count(), 1);
  EXPECT_EQ(snapshot.count(), 1);
  // The application-wide items work there too.
  QTest::keyClick(&other, Qt::Key_F1);
  EXPECT_TRUE(opened.contains(QStringLiteral("help")));
  model.dismiss_error();
}

TEST_F(MenuBarTest, AltAndAMenusLetterOpensIt) {
  view->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
  const std::pair<Qt::Key, QMenu*> keys[] = {
      {Qt::Key_F, view->file_menu()}, {Qt::Key_I, view->menus()->fixture_menu()},
      {Qt::Key_V, view->view_menu()}, {Qt::Key_H, view->menus()->help_menu()}};
  for (const auto& [key, menu] : keys) {
    SCOPED_TRACE(menu->title().toStdString());
    QTest::keyClick(view.get(), key, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 2000));
    // Escape leaves the menu bar with the keyboard; a second one gives it back.
    if (QApplication::focusWidget() == view->menuBar()) QTest::keyClick(view->menuBar(), Qt::Key_Escape);
  }
}

// How tall `menu` stands in one column: its shown items one under another
// within its frame (Qt folds a menu taller than its screen into columns).
int one_column_height(QMenu* menu) {
  int items = 0;
  for (QAction* action : menu->actions())
    if (action->isVisible()) items += menu->actionGeometry(action).height();
  const int frame = menu->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu);
  const int margin = menu->style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, menu);
  return items + 2 * (frame + margin) + menu->contentsMargins().top() + menu->contentsMargins().bottom();
}

// Every action under `menu`, its submenus' too.
void actions_under(QMenu* menu, QList<QAction*>& into) {
  for (QAction* action : menu->actions()) {
    if (action->menu()) actions_under(action->menu(), into);
    else if (!action->isSeparator()) into << action;
  }
}

// At every text size the Fixture menu and each of its submenus stand whole
// on a 720-high screen under a 32-px panel, in one column: its thirty-odd
// commands had stood 1300 px tall at 2.0 and Qt folded "Watch Whole Line"
// into a second column over the window's title. Every command of the menu
// is in it or in one of its submenus, with its title and shortcut.
TEST_F(MenuBarTest, TheFixtureMenuAndItsSubmenusFitA720HighScreenAtEveryTextSize) {
  CommandMenus* menus_ = view->menus();
  QList<QAction*> under;
  actions_under(menus_->fixture_menu(), under);
  for (std::size_t i = 0; i < kMenuCommandCount; ++i) {
    const auto command = static_cast<MenuCommand>(i);
    if (menu_group(command) != MenuGroup::Fixture) continue;
    QAction* action = menus_->action(command);
    ASSERT_NE(action, nullptr) << i;
    EXPECT_TRUE(under.contains(action)) << action->text().toStdString() << " is in no menu";
  }
  EXPECT_EQ(menus_->action(MenuCommand::WatchWholeLine)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
  EXPECT_EQ(menus_->action(MenuCommand::ChangeAddressesOnLine)->text().remove('&'),
            QStringLiteral("Change Addresses and Modes on Line…"));
  ASSERT_FALSE(menus_->fixture_submenus().empty());

  std::vector<QMenu*> all = {menus_->fixture_menu()};
  all.insert(all.end(), menus_->fixture_submenus().begin(), menus_->fixture_submenus().end());
  constexpr int kRoom = 720 - 32;
  // The desktop's own font, and the large ones a technician with poor sight
  // chooses: at 16 pt and 2.0 the menu had folded "Label, Address and Mode"
  // into a second column on a 720-high screen.
  std::vector<testing_desktops::LargeDesktop> desktops;
  for (const double scale : {1.0, 1.5, 2.0}) desktops.push_back({0, scale});
  desktops.insert(desktops.end(), std::begin(testing_desktops::kLargeDesktops),
                  std::end(testing_desktops::kLargeDesktops));
  for (const testing_desktops::LargeDesktop& desktop : desktops) {
    std::optional<testing_cells::DesktopFont> font;
    if (desktop.points > 0) font.emplace(desktop.font());
    services.settings->set(appmodel::setting_keys::kTextScale, desktop.scale);
    view->findChild<TextSizeRoot*>()->refresh();
    for (QMenu* menu : all) {
      SCOPED_TRACE(::testing::Message() << menu->title().toStdString() << " at " << desktop.name());
      Q_EMIT menu->aboutToShow();
      menu->ensurePolished();
      EXPECT_EQ(QFontInfo(menu->font()).pixelSize(),
                QFontInfo(ScaledFont{TextStyle::Body}.font(desktop.scale)).pixelSize())
          << "the menu at the text size";
      EXPECT_LE(one_column_height(menu), kRoom);
    }
  }
  services.settings->set(appmodel::setting_keys::kTextScale, 1.0);
  view->findChild<TextSizeRoot*>()->refresh();
}

TEST_F(MenuBarTest, HelpItemsOpenTheirWindows) {
  view->menus()->action(MenuCommand::ShowLicenses)->trigger();
  view->menus()->action(MenuCommand::VeltrixHelp)->trigger();
  EXPECT_EQ(opened, (QStringList{"licenses", "help"}));
  view->menus()->action(MenuCommand::InterruptedWork)->trigger();
  EXPECT_TRUE(model.recovery_model().show_recovery());
  appmodel::TestAccess::set_show_recovery(model.recovery_model(), false);
}

}  // namespace command_menus_test
}  // namespace veltrix::ui
