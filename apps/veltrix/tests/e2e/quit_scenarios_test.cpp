// Quitting the program end to end on the simulated line: with the presence
// watch asked to look with no pause between rounds, and in the middle of a
// mode sweep, SIGTERM ends it promptly and cleanly.

#include <gtest/gtest.h>

#include <regex>

#include "app_run.hpp"
#include "veltrix/tasks/sweep/sweep_record.hpp"

namespace veltrix::e2e {
namespace quit_scenarios_test {

namespace fs = std::filesystem;

// Whether the program's running-task marker lists a task of each kind.
bool running(const AppRun& app, const std::vector<std::string>& kinds) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(app.folder() / "running", ec)) {
    if (entry.path().extension() != ".json") continue;
    const std::string marker = read_all(entry.path());
    bool all = true;
    for (const std::string& kind : kinds)
      all = all && std::regex_search(marker, std::regex("\"kind\"\\s*:\\s*\"" + kind + "\""));
    if (all) return true;
  }
  return false;
}

TEST(EndToEnd, PresenceWithNoPauseStillAnswersAndQuits) {
  // The window's picture is taken by a timer of the GUI thread after the
  // presence watch has started: a loop that never yields would hold it.
  AppRun app("presence-zero", {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_PRESENCE", "0"},
                               {"VELTRIX_GRAB_AFTER", "4000"}});
  ASSERT_TRUE(app.wait_for("line discovery record", [&] { return !app.files("-discovery.json").empty(); }));
  ASSERT_TRUE(app.wait_for("picture of the main window", [&] { return fs::exists(app.folder() / "main-window.png"); }));
  app.end();
}

TEST(EndToEnd, SweepCutBySigtermPutsTheUnitBackQuietly) {
  constexpr const char* kAura = "4D50:0A1B2C3D";  // three personalities
  AppRun app("sweep-cut", {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_UID", kAura}, {"VELTRIX_AUTO_SWEEP", "walk-open"}});
  ASSERT_TRUE(app.wait_for("a mode sweep walking a mode", [&] { return running(app, {"sweep", "walk"}); }));
  app.end();  // no ERROR line: the calls the quit's release cut short end quietly
  const auto filed = records<tasks::sweep::SweepRecord>(app, "-sweep.json");
  ASSERT_EQ(filed.size(), 1u) << "the release files the sweep it ended";
  EXPECT_TRUE(filed.front().incomplete);
  EXPECT_TRUE(filed.front().restored);
}

}  // namespace quit_scenarios_test
}  // namespace veltrix::e2e
