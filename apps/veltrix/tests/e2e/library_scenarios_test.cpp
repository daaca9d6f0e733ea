// What the bench knows about models, end to end on the simulated line: a
// unit's settings filed as a standard into the templates folder, and a
// template from one dimmer previewed, which leaves its twin as it was, or
// applied, after which the twin is read again with the reference's curve.

#include <gtest/gtest.h>

#include <map>

#include "app_run.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"

namespace veltrix::e2e {
namespace library_scenarios_test {

namespace fs = std::filesystem;
using findings::snapshot::DiagnosticSnapshot;

constexpr const char* kDimmer = "7FF1:00000042";
constexpr const char* kTwin = "7FF1:00000043";  // the same model, set otherwise

std::vector<DiagnosticSnapshot> snapshots_of(const AppRun& app, const std::string& uid) {
  std::vector<DiagnosticSnapshot> found;
  for (auto& snapshot : records<DiagnosticSnapshot>(app, "-snapshot.json"))
    if (snapshot.uid.to_string() == uid) found.push_back(std::move(snapshot));
  return found;
}

// The dimmer curve the reading shows, in words; empty when it shows none.
std::string curve_of(const DiagnosticSnapshot& snapshot) {
  const auto& dimmer = snapshot.extras.dimmer;
  return dimmer && dimmer->curve ? dimmer->curve->text() : std::string();
}

std::vector<fs::path> standards(const AppRun& app) {
  std::vector<fs::path> found;
  for (const auto& file : app.files(".json"))
    if (file.parent_path().filename() == "templates") found.push_back(file);
  return found;
}

// Whether a window the program last pictured shows `words`.
bool shown(const AppRun& app, const std::string& words) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(app.folder(), ec))
    if (entry.path().filename().string().starts_with("main-window") && entry.path().extension() == ".txt" &&
        read_all(entry.path()).find(words) != std::string::npos)
      return true;
  return false;
}

// Two simulated dimmers, the first one's template run as `how`; with
// `scan_all`, every unit read as well.
std::map<std::string, std::string> template_run(const std::string& how, bool scan_all) {
  std::map<std::string, std::string> variables{{"VELTRIX_AUTO_SIM", "1"},
                                               {"VELTRIX_SIM_FIXTURES", "dimmer,dimmer"},
                                               {"VELTRIX_AUTO_UID", kDimmer},
                                               {"VELTRIX_AUTO_TEMPLATE", how}};
  if (scan_all) variables["VELTRIX_AUTO_SCAN_ALL"] = "1";
  return variables;
}

TEST(EndToEnd, StandardFiledFromTheSelectedUnit) {
  AppRun app("library-standard-file", {{"VELTRIX_AUTO_SIM", "1"},
                                       {"VELTRIX_AUTO_UID", kDimmer},
                                       {"VELTRIX_AUTO_STANDARDS", "file"}});
  ASSERT_TRUE(
      app.wait_for("a standard in the templates folder", [&] { return !standards(app).empty(); }));
  const std::string text = read_all(standards(app).front());
  EXPECT_NE(text.find("\"settings\""), std::string::npos) << text;
  app.end();
}

// With every unit read, the twin's reading shows its own curve, never the
// reference's, when the template is only previewed.
TEST(EndToEnd, TemplatePreviewLeavesEveryUnitUnchanged) {
  // The windows are pictured every second, so the scenario sees when the
  // sheet shows the preview's result.
  auto variables = template_run("preview", true);
  variables["VELTRIX_GRAB_EVERY"] = "1000";
  AppRun app("library-template-preview", variables);
  ASSERT_TRUE(app.wait_for("readings of both dimmers", [&] {
    return !snapshots_of(app, kDimmer).empty() && !snapshots_of(app, kTwin).empty();
  }));
  const std::string reference = curve_of(snapshots_of(app, kDimmer).front());
  ASSERT_FALSE(reference.empty());
  ASSERT_TRUE(app.wait_for("the preview's result in the template sheet",
                           [&] { return shown(app, "Preview: nothing sent."); }));
  for (const auto& snapshot : snapshots_of(app, kTwin)) EXPECT_NE(curve_of(snapshot), reference);
  for (const auto& snapshot : snapshots_of(app, kDimmer)) EXPECT_EQ(curve_of(snapshot), reference);
  app.end();
}

TEST(EndToEnd, TemplateAppliedGivesTheTwinTheReferenceCurve) {
  // Without reading every unit first: the apply itself reads the twin again.
  AppRun app("library-template-apply", template_run("apply", false));
  ASSERT_TRUE(app.wait_for("a reading of the reference dimmer",
                           [&] { return !snapshots_of(app, kDimmer).empty(); }));
  const std::string reference = curve_of(snapshots_of(app, kDimmer).front());
  ASSERT_FALSE(reference.empty());
  EXPECT_TRUE(app.wait_for("the twin read again with the reference's curve", [&] {
    for (const auto& snapshot : snapshots_of(app, kTwin))
      if (curve_of(snapshot) == reference) return true;
    return false;
  }));
  app.end();
}

}  // namespace library_scenarios_test
}  // namespace veltrix::e2e
