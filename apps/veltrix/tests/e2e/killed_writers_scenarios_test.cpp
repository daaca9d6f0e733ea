// The three writers that write where the technician says (a backup into a
// chosen folder, the repair sheet's PDF, a problem report), each killed
// with its part in place in that folder (held there by a preload that
// keeps the part from being put in place), then a start with nothing to
// write: the start removes the part, saying so, though nothing is written
// into that folder again.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app_run.hpp"

namespace veltrix::e2e {
namespace killed_writers_scenarios_test {

namespace fs = std::filesystem;
constexpr const char* kDimmer = "7FF1:00000042";

std::vector<fs::path> parts_in(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".part") found.push_back(entry.path());
  return found;
}

TEST(EndToEnd, EachWriterKilledInAChosenFolderLeavesNoPartAfterTheNextStart) {
  const char* library = std::getenv("VELTRIX_HELD_PARTS_LIBRARY");
  if (library == nullptr || *library == '\0') GTEST_SKIP() << "VELTRIX_HELD_PARTS_LIBRARY is not set";
  const std::string asan = std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "");
  struct Writer {
    std::string name;
    std::string scenario;
    // The variables that have it write into `chosen`.
    std::map<std::string, std::string> (*variables)(const fs::path& chosen);
  };
  const std::vector<Writer> writers = {
      {"a backup into a chosen folder", "killed-backup",
       [](const fs::path& chosen) { return std::map<std::string, std::string>{{"VELTRIX_AUTO_BACKUP", "write:" + chosen.string()}}; }},
      {"the repair sheet's PDF", "killed-repair-sheet",
       [](const fs::path& chosen) {
         return std::map<std::string, std::string>{{"VELTRIX_AUTO_SIM", "1"},
                                                   {"VELTRIX_AUTO_UID", kDimmer},
                                                   {"VELTRIX_AUTO_REPAIR_SHEET", "pdf:" + (chosen / "sheet.pdf").string()}};
       }},
      {"a problem report", "killed-problem-report",
       [](const fs::path& chosen) {
         return std::map<std::string, std::string>{{"VELTRIX_AUTO_SIM", "1"},
                                                   {"VELTRIX_AUTO_REPORT_PROBLEM", chosen.string()}};
       }},
  };
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.name);
    const fs::path folder = AppRun::folder_of(writer.scenario);
    fs::remove_all(folder);
    const fs::path chosen = folder / "Desktop" / "for the hire company";
    fs::create_directories(chosen);
    std::map<std::string, std::string> variables = writer.variables(chosen);
    variables["LD_PRELOAD"] = library;
    variables["VELTRIX_TEST_HOLD_PARTS_IN"] = chosen.string();
    variables["ASAN_OPTIONS"] = asan + (asan.empty() ? "" : ":") + "verify_asan_link_order=0";
    {
      AppRun app(writer.scenario, variables, std::chrono::seconds(90), {}, AppRun::Folder::Again);
      ASSERT_TRUE(app.wait_for("the part in the chosen folder", [&] { return !parts_in(chosen).empty(); }));
      app.kill();
    }
    const std::vector<fs::path> left = parts_in(chosen);
    ASSERT_EQ(left.size(), 1u);
    // The sweep is one of the start's first steps: 30 s is ample.
    AppRun app(writer.scenario, {}, std::chrono::seconds(30), {}, AppRun::Folder::Again);
    EXPECT_TRUE(app.wait_for("the start's sweep", [&] { return parts_in(chosen).empty(); })) << left.front();
    app.end();
    const std::string log = read_all(app.logs() / "app.log");
    EXPECT_NE(log.find(left.front().filename().string() + ", a temporary file left by Veltrix process "),
              std::string::npos)
        << log;
  }
}

}  // namespace killed_writers_scenarios_test
}  // namespace veltrix::e2e
