// The help pages name each command as the program shows it: every term a
// Linux page sets in bold is an item of the menu bar (a menu's title or one of
// its items, in any of the titles an item takes) or a control of the window
// or sheet the page sends the technician to, found in that view's own texts.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <map>
#include <set>
#include <string>

#include "../mainwindow/view_fixture.hpp"
#include "veltrix/help/help.hpp"
#include "veltrix/ui/shell/menu_state.hpp"

namespace veltrix::ui {
namespace help_commands_test {

// The controls pages name on a window or sheet rather than in a menu, with
// the view whose source gives the control its text.
const std::map<QString, const char*> kOnAView = {
    {QStringLiteral("Art-Net Rig"), "libs/ui/src/connect/connect_rules.cpp"},
    {QStringLiteral("Use Simulator"), "libs/ui/src/connect/connect_view.cpp"},
    {QStringLiteral("Hold"), "libs/ui/src/output/dmx_sheet.cpp"},
    {QStringLiteral("Done"), "libs/ui/src/output/dmx_sheet.cpp"},
    {QStringLiteral("Release"), "libs/ui/src/output/dmx_sheet.cpp"},
    {QStringLiteral("Undo"), "libs/ui/src/plan/line_plan_window.cpp"},
    {QStringLiteral("AI Assistant"), "libs/ui/src/shell/settings_window.cpp"},
    {QStringLiteral("Connect"), "libs/ui/src/assistant/assistant_row.cpp"},
};

QString plain(QString title) { return title.remove(QLatin1Char('&')); }

void add_menu(const QMenu* menu, std::set<QString>& into) {
  into.insert(plain(menu->title()));
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    if (action->menu() != nullptr) add_menu(action->menu(), into);
    else into.insert(plain(action->text()));
  }
}

// Every title the menu bar shows or may show: the built menus as they stand,
// and each item's titles under the facts that change them.
std::set<QString> menu_titles(QMenuBar* bar) {
  std::set<QString> titles;
  for (const QAction* each : bar->actions())
    if (each->menu() != nullptr) add_menu(each->menu(), titles);
  MenuFacts with_folder;
  with_folder.backup_folder_set = true;
  MenuFacts monitoring;
  monitoring.monitor_running = true;
  monitoring.dmx_held = true;
  monitoring.walk_running = true;
  for (const MenuFacts& facts : {MenuFacts{}, with_folder, monitoring}) {
    const MenuState state = menu_state(facts);
    for (std::size_t i = 0; i < kMenuCommandCount; ++i) titles.insert(plain(state[static_cast<MenuCommand>(i)].title));
  }
  return titles;
}

QString view_source(const char* path) {
  QFile file(QString::fromUtf8(VELTRIX_SOURCE_DIR) + QLatin1Char('/') + QString::fromUtf8(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

using HelpCommandsTest = MainWindowTest;

TEST_F(HelpCommandsTest, EveryCommandAPageNamesIsInTheMenusOrOnItsSheet) {
  const std::set<QString> menus = menu_titles(view->menuBar());
  ASSERT_TRUE(menus.count(QStringLiteral("Watch Whole Line"))) << "the menus were read";
  const help::Help help("en-US", "linux", "x86_64");
  const QRegularExpression bold(QStringLiteral(R"(\*\*([^*]+)\*\*)"));
  int named = 0;
  for (const help::TopicInfo& topic : help.topics()) {
    const std::optional<std::string> markdown = help.markdown(topic.id);
    ASSERT_TRUE(markdown) << topic.id;
    for (const QRegularExpressionMatch& match : bold.globalMatch(QString::fromStdString(*markdown))) {
      const QString term = match.captured(1);
      ++named;
      if (menus.count(term)) continue;
      const auto on_view = kOnAView.find(term);
      if (on_view == kOnAView.end()) {
        ADD_FAILURE() << topic.id << " tells the technician to choose \"" << term.toStdString()
                      << "\", which is neither in the menus nor a control of a sheet this test knows";
        continue;
      }
      const QString source = view_source(on_view->second);
      ASSERT_FALSE(source.isEmpty()) << on_view->second;
      EXPECT_TRUE(source.contains(QStringLiteral("tr(\"") + term + QLatin1Char('"')) ||
                  source.contains(QStringLiteral("\"") + term + QLatin1Char('"')))
          << topic.id << ": \"" << term.toStdString() << "\" is no longer a text of " << on_view->second;
    }
  }
  EXPECT_GT(named, 20) << "the pages' commands were found";
}

}  // namespace help_commands_test
}  // namespace veltrix::ui
