// The line plan end to end on the simulated line: a plan sent, then the plan
// that puts the line back opened in its window.

#include <gtest/gtest.h>

#include <sstream>

#include "app_run.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"

namespace veltrix::e2e {
namespace plan_scenarios_test {

namespace fs = std::filesystem;
using findings::snapshot::DiagnosticSnapshot;

// The texts of the window shown beside the main one whose title is `title`.
std::string window_titled(const AppRun& app, const std::string& title) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(app.folder(), ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("main-window-") || entry.path().extension() != ".txt") continue;
    const std::string texts = read_all(entry.path());
    if (texts.starts_with(title + "\n")) return texts;
  }
  return {};
}

// Whether a line of `texts` moves something from one place to `address`.
bool moved_to(const std::string& texts, const std::string& address) {
  std::istringstream lines(texts);
  for (std::string line; std::getline(lines, line);)
    if (const auto arrow = line.find("→"); arrow != std::string::npos && line.find(address + "–", arrow) != std::string::npos)
      return true;
  return false;
}

TEST(EndToEnd, LinePlanSentThenPutBackShowsItsWindowAtConfirm) {
  constexpr const char* kDimmer = "7FF1:00000042";  // the unit the packed plan moves
  constexpr const char* kDimmerAddress = "137";      // where the simulated bench has it
  // The pictures and texts are taken every second; the scenario waits until
  // the plan has been sent and the plan that puts it back stands at its confirm stage.
  AppRun app("line-plan-put-back", {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_LINE_PLAN", "putback"},
                                    {"VELTRIX_GRAB_AFTER", "1000"}, {"VELTRIX_GRAB_EVERY", "1000"}},
             std::chrono::seconds(120));
  constexpr const char* kConfirm = "Put 1 unit back as it was before the first plan?";
  std::string plan_window;
  ASSERT_TRUE(app.wait_for("the put-back plan's window at its confirm stage", [&] {
    plan_window = window_titled(app, "Put Them Back");
    return plan_window.find(kConfirm) != std::string::npos;
  }));
  // The plan sent moved the dimmer: it was read back elsewhere.
  std::optional<DiagnosticSnapshot> sent;
  for (const auto& snapshot : records<DiagnosticSnapshot>(app, "-snapshot.json"))
    if (snapshot.uid.to_string() == kDimmer) sent = snapshot;
  ASSERT_TRUE(sent) << "the dimmer read back after the plan";
  EXPECT_NE(std::to_string(sent->config.start_address), kDimmerAddress);

  ASSERT_FALSE(plan_window.empty()) << "the put-back plan's window is shown";
  EXPECT_NE(plan_window.find(kConfirm), std::string::npos) << "at its confirm stage\n" << plan_window;
  EXPECT_TRUE(moved_to(plan_window, kDimmerAddress)) << "the dimmer goes back to " << kDimmerAddress << "\n"
                                                    << plan_window;
  app.end();
}

}  // namespace plan_scenarios_test
}  // namespace veltrix::e2e
