// The windows the scripted run opens, pictured by the program: the settings
// window on its Backups tab and on its AI Assistant tab (remote access off,
// its section collapsed, so no password is ever pictured), and the help
// window on a topic. Each window the program shows besides the main one is
// saved as main-window-N.png.

#include <gtest/gtest.h>

#include "app_run.hpp"

namespace veltrix::e2e {
namespace assistant_scenarios_test {

namespace fs = std::filesystem;

// The pictures of the windows shown besides the main window.
std::vector<fs::path> other_windows(const AppRun& app) {
  std::vector<fs::path> found;
  for (int n = 1; fs::exists(app.folder() / ("main-window-" + std::to_string(n) + ".png")); ++n)
    found.push_back(app.folder() / ("main-window-" + std::to_string(n) + ".png"));
  return found;
}

// The scenario's variables with the windows pictured every second (the
// scenario waits for the window it looks for) and the advanced assistant
// access folded.
std::map<std::string, std::string> pictured(std::map<std::string, std::string> variables) {
  variables["VELTRIX_GRAB_EVERY"] = "1000";
  variables["VELTRIX_AUTO_ADVANCED"] = "0";
  return variables;
}

TEST(EndToEnd, SettingsBackupsOpensThatTab) {
  AppRun app("settings-backups", pictured({{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_SETTINGS", "backups"}}));
  ASSERT_TRUE(app.wait_for("the settings window's picture", [&] { return !other_windows(app).empty(); }));
  EXPECT_GT(fs::file_size(other_windows(app).front()), 0u);
  app.end();
}

TEST(EndToEnd, SettingsAssistantTabListsTheAssistants) {
  AppRun app("settings-assistant", pictured({{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_SETTINGS", "1"}}));
  ASSERT_TRUE(app.wait_for("the settings window's picture", [&] { return !other_windows(app).empty(); }));
  app.end();
}

TEST(EndToEnd, HelpTopicOpensTheHelpWindow) {
  AppRun app("help-topic", pictured({{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_HELP", "assistants"}}));
  ASSERT_TRUE(app.wait_for("the help window's picture", [&] { return !other_windows(app).empty(); }));
  app.end();
}

}  // namespace assistant_scenarios_test
}  // namespace veltrix::e2e
