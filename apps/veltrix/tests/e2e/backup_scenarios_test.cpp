// Keeping the bench's data, end to end: work left open when the program is
// killed, recovered at the next start (a channel walk filed as incomplete
// or discarded, held DMX output told and its marker ended), and a backup
// written by one bench and restored into a fresh one, file by file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include <nlohmann/json.hpp>

#include "app_run.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/testing/command_output.hpp"

namespace veltrix::e2e {
namespace backup_scenarios_test {

namespace fs = std::filesystem;
constexpr const char* kDimmer = "7FF1:00000042";

// The running-task markers in the run's marker folder.
std::vector<fs::path> markers(const AppRun& app) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(app.folder() / "running", ec))
    if (entry.path().extension() == ".json") found.push_back(entry.path());
  return found;
}

bool marker_lists(const AppRun& app, const std::string& kind) {
  for (const auto& marker : markers(app))
    if (read_all(marker).find("\"kind\": \"" + kind + "\"") != std::string::npos) return true;
  return false;
}

// A channel walk opened on the simulated dimmer, its journal begun, then the program killed.
void walk_left_open(const std::string& scenario) {
  AppRun app(scenario, {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_UID", kDimmer}, {"VELTRIX_AUTO_CHANNEL_WALK", "open"}});
  ASSERT_TRUE(app.wait_for("the walk's marker and journal", [&] {
    return marker_lists(app, "walk") && !app.files("-walk.jsonl").empty();
  }));
  app.kill();
}

TEST(EndToEnd, WalkLeftOpenByACrashIsFiledAsIncomplete) {
  walk_left_open("crash-walk-file");
  if (::testing::Test::HasFatalFailure()) return;
  AppRun next("crash-walk-file", {{"VELTRIX_AUTO_RECOVER", "file"}}, std::chrono::seconds(60), {},
              AppRun::Folder::Again);
  std::vector<tasks::walk::WalkRecord> filed;
  ASSERT_TRUE(next.wait_for("the filed walk and the marker gone", [&] {
    filed = records<tasks::walk::WalkRecord>(next, "-walk.json");
    return !filed.empty() && markers(next).empty();
  }));
  EXPECT_TRUE(filed.front().incomplete);
  next.end();
}

TEST(EndToEnd, WalkLeftOpenByACrashIsDiscarded) {
  walk_left_open("crash-walk-discard");
  if (::testing::Test::HasFatalFailure()) return;
  AppRun next("crash-walk-discard", {{"VELTRIX_AUTO_RECOVER", "discard"}}, std::chrono::seconds(60), {},
              AppRun::Folder::Again);
  ASSERT_TRUE(next.wait_for("the journal deleted and the marker gone", [&] {
    return next.files("-walk.jsonl").empty() && markers(next).empty();
  }));
  EXPECT_TRUE(next.files("-walk.json").empty()) << "nothing filed";
  next.end();
}

TEST(EndToEnd, DmxHeldThroughACrashIsToldAndItsMarkerEnded) {
  {
    AppRun app("crash-dmx", {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_UID", kDimmer}, {"VELTRIX_AUTO_DMX", "1=255"}});
    ASSERT_TRUE(app.wait_for("the held output's marker", [&] { return marker_lists(app, "output"); }));
    app.kill();
  }
  AppRun next("crash-dmx", {{"VELTRIX_AUTO_RECOVER", "done"}}, std::chrono::seconds(60), {}, AppRun::Folder::Again);
  ASSERT_TRUE(next.wait_for("the output's marker ended", [&] { return markers(next).empty(); }));
  next.end();
}

// The files below `root`, by their path relative to it.
std::set<std::string> tree(const fs::path& root) {
  std::set<std::string> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file()) found.insert(fs::relative(it->path(), root).generic_string());
  return found;
}

TEST(EndToEnd, BackupWrittenAndRestoredIntoAFreshBench) {
  // Captures in the data folder itself, where a backup takes them from.
  const std::map<std::string, std::string> in_data{{"VELTRIX_CAPTURES_DIR", ""}};
  fs::path archive;
  fs::path written_captures;
  {
    std::map<std::string, std::string> reading = in_data;
    reading.insert({{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_SCAN_ALL", "1"}});
    AppRun bench("backup-source", reading);
    written_captures = bench.folder() / "data/Veltrix/captures";
    ASSERT_TRUE(bench.wait_for("three readings", [&] {
      std::size_t snapshots = 0;
      for (const auto& name : tree(written_captures))
        snapshots += name.ends_with("-snapshot.json") ? 1 : 0;
      return snapshots >= 3;
    }));
    bench.end();
    const fs::path folder = bench.folder() / "backups";
    fs::create_directories(folder);
    std::map<std::string, std::string> writing = in_data;
    writing.insert({"VELTRIX_AUTO_BACKUP", "write:" + folder.string()});
    AppRun again("backup-source", writing, std::chrono::seconds(60), {}, AppRun::Folder::Again);
    ASSERT_TRUE(again.wait_for("the archive", [&] {
      for (const auto& name : tree(folder))
        if (name.ends_with(".zip")) archive = folder / name;
      return !archive.empty();
    }));
    again.end();
  }

  const auto listing = testing::command_output("unzip -l '" + archive.string() + "'");
  ASSERT_TRUE(listing);
  EXPECT_NE(listing->find("backup.json"), std::string::npos) << *listing;
  const std::set<std::string> originals = tree(written_captures);
  for (const auto& name : originals) EXPECT_NE(listing->find("captures/" + name), std::string::npos) << name;
  const auto manifest = nlohmann::json::parse(testing::command_output("unzip -p '" + archive.string() + "' backup.json")
                                                  .value_or("{}"),
                                              nullptr, false);
  ASSERT_TRUE(manifest.is_object()) << "backup.json reads";
  EXPECT_EQ(manifest.value("platform", ""), "linux");
  EXPECT_EQ(manifest["counts"].value("captures", 0u), originals.size());
  EXPECT_TRUE(manifest.contains("settings")) << "the app's backup carries its settings";

  std::map<std::string, std::string> restoring = in_data;
  restoring.insert({"VELTRIX_AUTO_BACKUP", "restore:" + archive.string()});
  AppRun fresh("backup-restored", restoring, std::chrono::seconds(60));
  const fs::path restored = fresh.folder() / "data/Veltrix/captures";
  ASSERT_TRUE(fresh.wait_for("every capture restored", [&] { return tree(restored) == originals; }));
  for (const auto& name : originals)
    EXPECT_EQ(read_all(restored / name), read_all(written_captures / name)) << name;
  fresh.end();
}

}  // namespace backup_scenarios_test

namespace backup_scenarios_test {

// A backup into a folder the technician chose, killed with its archive's
// part in place: the next start removes the part there (the folder is not
// one of the bench's own, and no later backup goes there), saying so.
TEST(EndToEnd, ABackupKilledInAChosenFolderLeavesNoPartAfterTheNextStart) {
  const std::string scenario = "backup-killed-chosen";
  const fs::path folder = AppRun::folder_of(scenario);
  fs::remove_all(folder);
  // 160 MB that do not compress, where a backup takes them from: the
  // archive takes seconds to write.
  const fs::path gdtf = folder / "data/Veltrix/gdtf";
  fs::create_directories(gdtf);
  std::mt19937_64 noise(186);
  std::vector<std::uint64_t> block(1 << 20);  // 8 MiB
  for (int file = 1; file <= 4; ++file) {
    std::ofstream out(gdtf / ("large-" + std::to_string(file) + ".gdtf"), std::ios::binary);
    for (int part = 0; part < 5; ++part) {
      for (auto& word : block) word = noise();
      out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
    }
  }
  const fs::path chosen = folder / "Desktop/bench backups";
  fs::create_directories(chosen);
  const auto parts = [&] {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(chosen, ec))
      if (entry.path().extension() == ".part") found.push_back(entry.path());
    return found;
  };
  {
    AppRun app(scenario, {{"VELTRIX_AUTO_BACKUP", "write:" + chosen.string()}}, std::chrono::seconds(90), {},
               AppRun::Folder::Again);
    ASSERT_TRUE(app.wait_for("the archive being written", [&] { return !parts().empty(); }));
    app.kill();
  }
  const std::vector<fs::path> left = parts();
  ASSERT_EQ(left.size(), 1u);
  {
    AppRun app(scenario, {}, std::chrono::seconds(90), {}, AppRun::Folder::Again);
    ASSERT_TRUE(app.wait_for("the start's sweep", [&] { return parts().empty(); })) << left.front();
    app.end();
    const std::string log = read_all(app.logs() / "app.log");
    EXPECT_NE(log.find(left.front().filename().string() + ", a temporary file left by Veltrix process "),
              std::string::npos)
        << log;
  }
  fs::remove_all(gdtf);  // the scenario's folder is kept, without its bulk
}

}  // namespace backup_scenarios_test
}  // namespace veltrix::e2e
