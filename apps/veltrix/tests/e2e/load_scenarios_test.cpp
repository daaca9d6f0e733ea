// Watching and driving units end to end on the simulated line and rig: a
// load run at full filed with its monitor journal, a monitor stopped with
// its summary, the behaviour check filed with its wire log, and every unit
// of every universe read for the rig sheet.
// The monitor and the line monitor replace each other, so each scenario
// sets only variables that do not fight.

#include <gtest/gtest.h>

#include <set>

#include "app_run.hpp"
#include "veltrix/stores/captures/line_record.hpp"
#include "veltrix/tasks/monitor/session_journal.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::e2e {
namespace load_scenarios_test {

namespace fs = std::filesystem;
using stores::captures::LineRecord;
using tasks::load::LoadReport;

constexpr const char* kHead = "4D50:0A1B2C3D";

// The journals below the captures folder that end with their summary.
std::vector<tasks::monitor::SessionFile> summed_journals(const AppRun& app) {
  std::vector<tasks::monitor::SessionFile> found;
  for (const auto& file : app.files("-monitor.jsonl"))
    if (auto journal = tasks::monitor::read_session(file); journal && journal.value().summary)
      found.push_back(std::move(journal).value());
  return found;
}

TEST(EndToEnd, LoadRunFiledWithItsMonitorJournal) {
  AppRun app("load-summary", {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_UID", kHead}, {"VELTRIX_AUTO_LOAD", "summary@5"}});
  ASSERT_TRUE(app.wait_for("the load run's document", [&] { return !records<LoadReport>(app, "-load.json").empty(); }));
  const LoadReport run = records<LoadReport>(app, "-load.json").front();
  EXPECT_EQ(run.uid.to_string(), kHead);
  EXPECT_EQ(run.level, 255);
  EXPECT_TRUE(run.output_ended);
  ASSERT_TRUE(app.wait_for("a monitor journal ending with its summary", [&] { return !summed_journals(app).empty(); }));
  const auto journal = summed_journals(app).front();
  EXPECT_EQ(journal.baseline.uid.to_string(), kHead);
  ASSERT_EQ(journal.summary->loads.size(), 1u) << "the summary carries the run";
  EXPECT_EQ(journal.summary->loads.front().started_ms, run.started_ms);
  app.end();
}

TEST(EndToEnd, MonitorStoppedWithItsSummary) {
  AppRun app("monitor-stop", {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_UID", kHead}, {"VELTRIX_AUTO_MONITOR", "stop@3"}});
  ASSERT_TRUE(app.wait_for("a monitor journal ending with its summary", [&] { return !summed_journals(app).empty(); }));
  const auto journal = summed_journals(app).front();
  EXPECT_EQ(journal.baseline.uid.to_string(), kHead);
  EXPECT_FALSE(journal.polls.empty()) << "three seconds of polls at one a second";
  EXPECT_TRUE(records<LoadReport>(app, "-load.json").empty());
  app.end();
}

TEST(EndToEnd, BehaviourCheckFiledWithItsWireLog) {
  AppRun app("behaviour", {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_UID", kHead}, {"VELTRIX_AUTO_BEHAVIOUR", "1"}});
  ASSERT_TRUE(app.wait_for("the check's report and wire log", [&] {
    return !app.files("-behaviour.json").empty() && !app.files("-behaviour-wire.jsonl").empty();
  }));
  const fs::path report = app.files("-behaviour.json").front();
  EXPECT_NE(report.parent_path().filename().string().find("0A1B2C3D"), std::string::npos) << report;
  EXPECT_FALSE(read_all(app.files("-behaviour-wire.jsonl").front()).empty());
  app.end();
}

TEST(EndToEnd, RigSheetReadsEveryUnitOfEveryUniverse) {
  AppRun app("rig-every", {{"VELTRIX_AUTO_SIM", "rig"}, {"VELTRIX_AUTO_RIG", "every"}});
  std::set<std::string> listed;
  ASSERT_TRUE(app.wait_for("discovery records of two universes", [&] {
    int universes = 0;
    listed.clear();
    for (const fs::path& file : app.files(".json")) {
      if (file.filename().string().find("-discovery.u") == std::string::npos) continue;
      auto record = json::read<LineRecord>(read_all(file));
      if (!record) continue;
      ++universes;
      for (const auto& uid : record.value().uids) listed.insert(uid.to_string());
    }
    return universes >= 2 && !listed.empty();
  }));
  ASSERT_TRUE(app.wait_for("a reading of every unit listed", [&] {
    std::set<std::string> read;
    for (const fs::path& file : app.files("-snapshot.json")) {
      std::string folder = file.parent_path().filename().string();
      std::replace(folder.begin(), folder.end(), '-', ':');
      read.insert(folder);
    }
    for (const auto& uid : listed)
      if (!read.contains(uid)) return false;
    return true;
  }));
  app.end();
}

}  // namespace load_scenarios_test
}  // namespace veltrix::e2e
