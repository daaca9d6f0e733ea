// The program driven end to end by its scripted run on the simulated line
// and rig: the first line, selecting a unit, reading every unit, a universe
// row of the rig selected, and the unit that takes no DMX in the line watch.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "app_run.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/stores/captures/line_record.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::e2e {
namespace line_scenarios_test {

namespace fs = std::filesystem;
using stores::captures::LineRecord;

std::optional<LineRecord> line_record(const fs::path& path) {
  auto record = json::read<LineRecord>(read_all(path));
  if (!record) return std::nullopt;
  return std::move(record).value();
}

// The UIDs with at least one snapshot filed under their folder.
std::set<std::string> snapshotted(const AppRun& app) {
  std::set<std::string> uids;
  for (const fs::path& file : app.files("-snapshot.json")) {
    std::string folder = file.parent_path().filename().string();
    std::replace(folder.begin(), folder.end(), '-', ':');
    uids.insert(folder);
  }
  return uids;
}

TEST(EndToEnd, SimulatedLineSelectsAUnitAndReadsThemAll) {
  AppRun app("simulated-line-scan",
             {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_UID", "7FF1:00000042"}, {"VELTRIX_AUTO_SCAN_ALL", "1"}});
  std::optional<LineRecord> line;
  ASSERT_TRUE(app.wait_for("line discovery record", [&] {
    const auto records = app.files("-discovery.json");
    if (!records.empty()) line = line_record(records.front());
    return line.has_value();
  }));
  ASSERT_FALSE(line->uids.empty());
  ASSERT_TRUE(app.wait_for("snapshot of every unit", [&] {
    const auto have = snapshotted(app);
    for (const auto& uid : line->uids)
      if (!have.contains(uid.to_string())) return false;
    return true;
  }));
  ASSERT_TRUE(app.wait_for("picture of the main window", [&] { return fs::exists(app.folder() / "main-window.png"); }));
  app.end();
}

TEST(EndToEnd, SimulatedRigSelectsUniverseTwo) {
  AppRun app("simulated-rig-universe", {{"VELTRIX_AUTO_SIM", "rig"}, {"VELTRIX_AUTO_UNIVERSE", "2"}});
  // Each universe files its record when its own discovery ends, in no set
  // order (on a busy machine others can come well before universe 2's), so
  // the wait is for universe 2's record itself.
  std::set<int> universes;
  ASSERT_TRUE(app.wait_for("discovery records of universe 2 and another", [&] {
    for (const fs::path& file : app.files(".json")) {
      const std::string name = file.filename().string();
      if (name.find("-discovery.u") == std::string::npos) continue;
      if (auto record = line_record(file); record && record->universe) universes.insert(record->universe->value());
    }
    return universes.size() >= 2 && universes.contains(2);
  }));
  ASSERT_TRUE(app.wait_for("picture of the main window", [&] { return fs::exists(app.folder() / "main-window.png"); }));
  app.end();
}

// The texts of every window the program showed when it took its pictures.
std::string window_texts(const AppRun& app) {
  std::string all;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(app.folder(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("main-window") && entry.path().extension() == ".txt") all += read_all(entry.path()) + "\n";
  }
  return all;
}

TEST(EndToEnd, UnitWithoutDmxReadsNoDmxInTheLineWatch) {
  constexpr const char* kRack = "7FF1:00000100";  // reports start address 0xFFFF
  // The pictures and texts are taken every second; the scenario waits until
  // the watch has read the rack, and no taking may show its 65535.
  AppRun app("no-dmx-unit", {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_UID", kRack},
                             {"VELTRIX_AUTO_MONITOR_LINE", "1"}, {"VELTRIX_GRAB_AFTER", "1000"},
                             {"VELTRIX_GRAB_EVERY", "1000"}});
  std::string texts;
  bool shown_65535 = false;
  ASSERT_TRUE(app.wait_for("the rack's row in the watch reading no DMX", [&] {
    texts = window_texts(app);
    if (texts.find("65535") != std::string::npos) shown_65535 = true;
    return texts.find("dimmer room rack 2\nno DMX") != std::string::npos;
  })) << texts;
  EXPECT_FALSE(shown_65535) << "a window showed 65535";
  EXPECT_EQ(texts.find("65535"), std::string::npos) << texts;
  app.end();
}

// What `unzip -l` lists of an archive.
std::string zip_listing(const fs::path& zip) {
  const std::string command = "unzip -l '" + zip.string() + "' 2>/dev/null";
  return testing::command_output(command).value_or(std::string());
}

// The application log's lines so far, all of its files.
std::string log_text(const AppRun& app) {
  std::string all;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(app.logs(), ec))
    if (entry.path().extension() == ".log") all += read_all(entry.path());
  return all;
}

TEST(EndToEnd, AReadingIntoAnUnwritableCapturesFolderIsShownAsNotFiled) {
  // A device file where the captures folder should be: nothing can be filed
  // under it, and nothing of it is touched.
  AppRun app("captures-not-writable", {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_UID", "7FF1:00000042"},
                                       {"VELTRIX_CAPTURES_DIR", "/dev/null"}, {"VELTRIX_GRAB_AFTER", "1000"},
                                       {"VELTRIX_GRAB_EVERY", "1000"}});
  std::string texts;
  ASSERT_TRUE(app.wait_for("the report saying the reading was not filed", [&] {
    texts = window_texts(app);
    return texts.find("This reading was not filed") != std::string::npos;
  })) << texts;
  EXPECT_NE(texts.find("lack it: /dev/null"), std::string::npos) << "and why" << texts;
  ASSERT_TRUE(app.wait_for("the log saying so", [&] {
    return log_text(app).find("the reading of 7FF1:00000042 was not filed: /dev/null") != std::string::npos;
  })) << log_text(app);
  EXPECT_NE(app.output().find("veltrix: could not save the snapshot: "), std::string::npos) << app.output();
  app.end();
}

TEST(EndToEnd, AReadingPastTheFileSizeLimitIsNotFiledAndLeavesNoPart) {
  // Files held to 40 KiB (ulimit -f), less than the dimmer's snapshot: the
  // limit fails its write as a full disk does, the program goes on and ends
  // cleanly, and no part of the snapshot is left.
  std::optional<AppRun> app;
  {
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit held = before;
    held.rlim_cur = 40 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &held), 0);
    app.emplace("file-size-limit",
                std::map<std::string, std::string>{{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_UID", "7FF1:00000042"}});
    ::setrlimit(RLIMIT_FSIZE, &before);
  }
  ASSERT_TRUE(app->wait_for("the log saying the reading was not filed", [&] {
    return log_text(*app).find("the reading of 7FF1:00000042 was not filed: " +
                               (app->captures() / "simulator").string() + ": File too large") !=
           std::string::npos;
  })) << log_text(*app);
  app->end();
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(app->captures(), ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    EXPECT_NE(it->path().extension(), ".part") << it->path();
}

TEST(EndToEnd, AStandardErrorWithNoReaderLeavesTheProgramRunning) {
  // The program's standard error is a pipe whose reader has gone, as when
  // the terminal's pipeline it was started in ended; the reading it cannot
  // file is told there, and the program goes on and quits cleanly.
  const fs::path wrapper = AppRun::folder_of("stderr-no-reader-start.sh");
  fs::create_directories(wrapper.parent_path());
  std::ofstream(wrapper) << "#!/bin/bash\nexec 2> >(exec true)\nwait $!\nexec \"$VELTRIX_REAL_PROGRAM\" \"$@\"\n";
  fs::permissions(wrapper, fs::perms::owner_all);
  const std::string real = program().string();
  testing::EnvVar started_through("VELTRIX_PROGRAM", wrapper.c_str());
  AppRun app("stderr-no-reader", {{"VELTRIX_REAL_PROGRAM", real}, {"VELTRIX_AUTO_SIM", "1"},
                                  {"VELTRIX_AUTO_UID", "7FF1:00000042"}, {"VELTRIX_CAPTURES_DIR", "/dev/null"},
                                  {"VELTRIX_REPORT_START", "1"}});
  ASSERT_TRUE(app.wait_for("the log saying the reading was not filed", [&] {
    return log_text(app).find("the reading of 7FF1:00000042 was not filed: /dev/null") != std::string::npos;
  })) << log_text(app);
  app.end();
  fs::remove(wrapper);
}

TEST(EndToEnd, ABadSimulatedLineVariableIsInTheApplicationLog) {
  struct Case {
    std::string variable;
    std::string value;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"VELTRIX_SIM_DROP", "7FF1:00000042:nan",
       "VELTRIX_SIM_DROP=\"7FF1:00000042:nan\": \"nan\" is not a number of seconds; using the full simulated bench"},
      {"VELTRIX_SIM_FIXTURES", "aura,bogus",
       "unknown simulated fixture \"bogus\" (expected one of: aura, dimmer, rack); using the full simulated bench"},
      {"VELTRIX_SIM_FIXTURES", "",
       "VELTRIX_SIM_FIXTURES=\"\" names no fixture (any of: aura, dimmer, rack); the simulated line has no units"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable + "=" + c.value);
    AppRun app("bad-sim-variable", {{"VELTRIX_AUTO_SIM", "1"}, {c.variable, c.value}});
    ASSERT_TRUE(app.wait_for("the log naming the variable", [&] {
      return log_text(app).find("WARN  app: " + c.said) != std::string::npos;
    })) << log_text(app);
    EXPECT_NE(app.output().find("veltrix: " + c.said), std::string::npos) << "still on stderr: " << app.output();
    app.end();
  }
}

TEST(EndToEnd, ProblemReportWrittenIntoTheNamedFolder) {
  AppRun app("problem-report", {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_REPORT_PROBLEM", "reports"}});
  const fs::path folder = app.folder() / "home" / "reports";  // the program's working folder is its home
  fs::path zip;
  ASSERT_TRUE(app.wait_for("problem report", [&] {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("veltrix-problem-") && name.ends_with(".zip") && !zip_listing(entry.path()).empty())
        zip = entry.path();
    }
    return !zip.empty();
  }));
  const std::string listing = zip_listing(zip);
  for (const char* part : {"report", ".log", "wire"}) EXPECT_NE(listing.find(part), std::string::npos) << part << "\n" << listing;
  app.end();
}

}  // namespace line_scenarios_test
}  // namespace veltrix::e2e
