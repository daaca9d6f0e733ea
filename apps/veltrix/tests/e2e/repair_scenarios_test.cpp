// The everyday repair road driven end to end on the simulated line: the
// address and the label changed on the unit, the complaint, the finish and
// the repair sheet as a PDF, and the whole bench visit of `--bench-run`.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "app_run.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::e2e {
namespace repair_scenarios_test {

namespace fs = std::filesystem;
using findings::snapshot::DiagnosticSnapshot;

constexpr const char* kDimmer = "7FF1:00000042";

std::vector<DiagnosticSnapshot> snapshots_of(const AppRun& app, const std::string& uid) {
  std::vector<DiagnosticSnapshot> found;
  for (auto& snapshot : records<DiagnosticSnapshot>(app, "-snapshot.json"))
    if (snapshot.uid.to_string() == uid) found.push_back(std::move(snapshot));
  return found;
}

// What pdftotext reads in the file; empty when it reads nothing.
std::string pdf_text(const fs::path& pdf) {
  const std::string command = "pdftotext -layout '" + pdf.string() + "' - 2>/dev/null";
  return testing::command_output(command).value_or(std::string());
}

// The label's read-back shows in the window only (no reading is filed after
// it); the label step on the simulated line is checked in the views' tests.
TEST(EndToEnd, AddressChangesTheSimulatedUnit) {
  AppRun app("repair-config", {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_UID", kDimmer},
                               {"VELTRIX_AUTO_CONFIG", "apply:100"}});
  ASSERT_TRUE(app.wait_for("reading of the unit at its new address", [&] {
    for (const auto& snapshot : snapshots_of(app, kDimmer))
      if (snapshot.config.start_address == 100) return true;
    return false;
  }));
  app.end();
}

TEST(EndToEnd, ComplaintFinishAndTheRepairSheetAsPdf) {
  AppRun app("repair-finish-sheet", {{"VELTRIX_AUTO_SIM", "1"},
                                     {"VELTRIX_AUTO_UID", kDimmer},
                                     {"VELTRIX_AUTO_COMPLAINT", "flickers,dim"},
                                     {"VELTRIX_AUTO_FINISH", "Lamp replaced, output steady"},
                                     {"VELTRIX_AUTO_REPAIR_SHEET", "pdf:repair-sheet.pdf"}});
  // The path is taken relative to the program's working folder (its home here).
  const fs::path pdf = app.folder() / "home" / "repair-sheet.pdf";
  ASSERT_TRUE(app.wait_for("repair sheet PDF", [&] { return fs::exists(pdf) && !pdf_text(pdf).empty(); }));
  EXPECT_FALSE(app.files("-note.json").empty()) << "the complaint is filed as the unit's note";
  EXPECT_FALSE(app.files("-finish.json").empty()) << "the finish is filed";
  const std::string text = pdf_text(pdf);
  EXPECT_NE(text.find(kDimmer), std::string::npos) << text;
  EXPECT_NE(text.find("Lamp replaced, output steady"), std::string::npos) << text;
  app.end();
}

TEST(EndToEnd, BenchRunVisitsTheWholeSimulatedLine) {
  AppRun app("bench-run", {}, std::chrono::seconds(150), {"--bench-run", "results"});
  const auto status = app.wait_for_exit();
  ASSERT_EQ(status, 0) << app.output();
  const fs::path results = app.folder() / "home" / "results";
  EXPECT_TRUE(fs::exists(results / "repair-sheet.pdf"));
  EXPECT_TRUE(fs::exists(results / "main-window.png"));
  const std::string printed = app.printed();
  for (const char* uid : {"4D50:0A1B2C3D", kDimmer, "7FF1:00000100"})
    EXPECT_NE(printed.find(uid), std::string::npos) << uid << " in:\n" << printed;
  EXPECT_NE(printed.find("snapshot: " + app.captures().string()), std::string::npos) << printed;
}

// The snapshot a bench run prints for a unit is the one it filed, in the
// simulator's store, also where a widget's line filed the same unit under a
// later name in the store itself.
TEST(EndToEnd, BenchRunNamesTheSnapshotItFiled) {
  const std::string scenario = "bench-run-filed";
  fs::remove_all(AppRun::folder_of(scenario));
  const std::string aura = "4D50:0A1B2C3D";
  // What the run printed after the aura's "snapshot: ".
  const auto printed_for = [&aura](const std::string& printed) {
    const std::size_t line = printed.find(aura + "  ");
    const std::string tag = "snapshot: ";
    const std::size_t at = line == std::string::npos ? line : printed.find(tag, line);
    if (at == std::string::npos) return fs::path();
    const std::size_t end = printed.find('\n', at);
    return fs::path(printed.substr(at + tag.size(), end == std::string::npos ? end : end - at - tag.size()));
  };
  fs::path filed;
  {
    AppRun first(scenario, {}, std::chrono::seconds(150), {"--bench-run", "results"});
    ASSERT_EQ(first.wait_for_exit(), 0) << first.output();
    filed = printed_for(first.printed());
    ASSERT_TRUE(fs::is_regular_file(filed)) << first.printed();
    EXPECT_EQ(filed.parent_path().parent_path(), first.captures() / "simulator") << filed;
    // The same unit read on a widget's line, under a later name.
    const fs::path widget = first.captures() / filed.parent_path().filename();
    fs::create_directories(widget);
    fs::copy_file(filed, widget / "20991231T000000Z-snapshot.json");
  }
  AppRun again(scenario, {}, std::chrono::seconds(150), {"--bench-run", "results"}, AppRun::Folder::Again);
  ASSERT_EQ(again.wait_for_exit(), 0) << again.output();
  const fs::path named = printed_for(again.printed());
  EXPECT_EQ(named.parent_path(), filed.parent_path()) << again.printed();
  EXPECT_NE(named, filed) << "the second run's own snapshot";
  EXPECT_TRUE(fs::is_regular_file(named)) << named;
}

TEST(EndToEnd, BenchRunNamesAUidTwoUnitsShare) {
  // README's example: two units of the simulated line answer as one.
  AppRun app("bench-run-clone", {{"VELTRIX_SIM_CLONE", "7FF1:00000042"}}, std::chrono::seconds(150),
             {"--bench-run", "results"});
  const auto status = app.wait_for_exit();
  ASSERT_EQ(status, 0) << app.output();
  const std::string printed = app.printed();
  EXPECT_NE(printed.find("7FF1:00000042  could not be listed: More than one device answers as 7FF1:00000042"),
            std::string::npos)
      << printed;
}

// A bench run whose picture does not fit (files held to 64 KiB, as on a
// disk that fills; the readings and the repair sheet are smaller) fails
// naming the file and why, and the picture an earlier run left is still
// whole, with no part of the new one beside it.
TEST(EndToEnd, BenchRunThatCannotWriteThePictureNamesItAndKeepsTheOldOne) {
  const std::string scenario = "bench-run-full";
  const fs::path results = AppRun::folder_of(scenario) / "home" / "results";
  fs::remove_all(AppRun::folder_of(scenario));
  fs::create_directories(results);
  const std::string old_picture = "the picture an earlier run left";
  std::ofstream(results / "main-window.png") << old_picture;
  std::optional<AppRun> app;
  {
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit held = before;
    held.rlim_cur = 64 * 1024;
    // The program inherits both: a write past the limit fails, rather than
    // SIGXFSZ ending the process.
    const auto signal_before = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &held), 0);
    app.emplace(scenario, std::map<std::string, std::string>{}, std::chrono::seconds(150),
                std::vector<std::string>{"--bench-run", "results"}, AppRun::Folder::Again);
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, signal_before);
  }
  const auto status = app->wait_for_exit();
  EXPECT_EQ(status, 1) << app->output();
  EXPECT_NE(app->output().find("the picture of the main window could not be written to " +
                               (results / "main-window.png").string() + ": File too large"),
            std::string::npos)
      << app->output();
  std::ifstream in(results / "main-window.png", std::ios::binary);
  const std::string picture(std::istreambuf_iterator<char>(in), {});
  EXPECT_TRUE(picture == old_picture) << "the old picture was written over with " << picture.size()
                                      << " bytes";
  for (const auto& entry : fs::directory_iterator(results))
    EXPECT_TRUE(entry.path().filename() == "main-window.png" ||
                entry.path().filename() == "repair-sheet.pdf")
        << "left beside the results: " << entry.path();
}

}  // namespace repair_scenarios_test
}  // namespace veltrix::e2e
