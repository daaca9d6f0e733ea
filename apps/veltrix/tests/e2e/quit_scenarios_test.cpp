// Quitting the program end to end on the simulated line: with the presence
// watch asked to look with no pause between rounds, and in the middle of a
// mode sweep, SIGTERM ends it promptly and cleanly; and while long work runs
// in the background (the simulated rig's node still discovering its ports,
// a large backup being written) it ends within the release limit, leaving
// no part file; the display going away under it releases the line first.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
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

// The part files anywhere below the scenario's folder.
std::vector<fs::path> part_files(const AppRun& app) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(app.folder(), ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->path().extension() == ".part") found.push_back(it->path());
  return found;
}

// Whether the program's running-task markers list held output.
bool holds_output(const AppRun& app) { return running(app, {"output"}); }

// The release limit, which the whole end keeps to however long work runs.
constexpr std::chrono::seconds kReleaseLimit{5};

TEST(EndToEnd, SigtermWhileTheSimulatedRigDiscoversEndsWithinTheReleaseLimit) {
  // At 200 ms a branch the simulated node's start discovers its four ports
  // for well over ten seconds; the window's picture is taken 1.5 s after it
  // shows, while the rig is still being opened.
  AppRun app("rig-discovering-quit", {{"VELTRIX_AUTO_SIM", "rig"}, {"VELTRIX_SIM_DISCOVERY_PACE", "200"}});
  ASSERT_TRUE(app.wait_for("picture of the main window", [&] { return fs::exists(app.folder() / "main-window.png"); }));
  for (const auto& file : app.files(".json"))
    ASSERT_EQ(file.filename().string().find("-discovery"), std::string::npos) << "the rig was found already: " << file;
  app.end({}, kReleaseLimit);
  EXPECT_TRUE(part_files(app).empty());
}

TEST(EndToEnd, SigtermDuringALargeBackupEndsWithinTheReleaseLimitAndLeavesNoPart) {
  // 320 MB that do not compress, in the data folder where a backup takes
  // them from: writing the archive takes many seconds.
  const std::string scenario = "backup-cut";
  const fs::path folder = AppRun::folder_of(scenario);
  fs::remove_all(folder);
  const fs::path gdtf = folder / "data/Veltrix/gdtf";
  fs::create_directories(gdtf);
  std::mt19937_64 noise(147);
  std::vector<std::uint64_t> block(1 << 20);  // 8 MiB
  for (int file = 1; file <= 5; ++file) {
    std::ofstream out(gdtf / ("large-" + std::to_string(file) + ".gdtf"), std::ios::binary);
    for (int part = 0; part < 8; ++part) {
      for (auto& word : block) word = noise();
      out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
    }
  }
  const fs::path backups = folder / "backups";
  fs::create_directories(backups);
  {
    AppRun app(scenario, {{"VELTRIX_AUTO_BACKUP", "write:" + backups.string()}}, std::chrono::seconds(90), {},
               AppRun::Folder::Again);
    ASSERT_TRUE(app.wait_for("the archive being written", [&] {
      std::error_code ec;
      for (const auto& entry : fs::directory_iterator(backups, ec))
        if (entry.path().extension() == ".part") return true;
      return false;
    }));
    app.end({}, kReleaseLimit);
    EXPECT_TRUE(part_files(app).empty()) << part_files(app).front();
  }
  fs::remove_all(gdtf);  // the scenario's folder is kept, without its bulk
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

// Each signal that asks the program to end (a closed terminal sends SIGHUP)
// ends it through the line's release while it holds DMX on a unit: status
// 0, the output let go and its marker ended.
TEST(EndToEnd, EverySignalToEndReleasesHeldOutput) {
  constexpr const char* kDimmer = "7FF1:00000042";
  for (const auto& [signal, name] : {std::pair{SIGTERM, "term"}, {SIGINT, "int"}, {SIGHUP, "hup"}}) {
    SCOPED_TRACE(name);
    AppRun app(std::string("dmx-held-sig") + name,
               {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_UID", kDimmer}, {"VELTRIX_AUTO_DMX", "1=255"}});
    ASSERT_TRUE(app.wait_for("the held output's marker", [&] { return holds_output(app); }));
    app.end({}, kReleaseLimit, signal);
  }
}

// With DMX held, every thread start failing from then on (the machine at its
// thread limit): SIGTERM still releases the line, the output let go and its
// marker ended, and the program ends within the release limit.
TEST(EndToEnd, NoThreadToBeHadStillReleasesHeldOutputAndEnds) {
  const char* library = std::getenv("VELTRIX_NO_THREADS_LIBRARY");
  if (library == nullptr || *library == '\0') GTEST_SKIP() << "VELTRIX_NO_THREADS_LIBRARY is not set";
  constexpr const char* kDimmer = "7FF1:00000042";
  const std::string scenario = "dmx-held-no-threads";
  const fs::path gate = AppRun::folder_of(scenario) / "no-threads";
  std::string sanitizer = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  sanitizer += std::string(sanitizer.empty() ? "" : ":") + "verify_asan_link_order=0";
  AppRun app(scenario, {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_UID", kDimmer}, {"VELTRIX_AUTO_DMX", "1=255"},
                        {"LD_PRELOAD", library}, {"VELTRIX_TEST_NO_THREADS", gate.string()},
                        {"ASAN_OPTIONS", sanitizer}});
  ASSERT_TRUE(app.wait_for("the held output's marker", [&] { return holds_output(app); }));
  std::ofstream(gate).put('\n');
  app.end({}, kReleaseLimit);
}

// A virtual display of its own: the server picks a free number and tells it
// (-displayfd), so runs side by side never share one.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int ends[2];
    if (::pipe(ends) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ends[0]);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      const std::string fd = std::to_string(ends[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ends[1]);
    char digits[16] = {};
    std::size_t got = 0;
    while (got + 1 < sizeof digits) {
      const ssize_t n = ::read(ends[0], digits + got, sizeof digits - 1 - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
      if (std::memchr(digits, '\n', got)) break;
    }
    ::close(ends[0]);
    if (got > 0 && digits[0] >= '0' && digits[0] <= '9') name_ = ":" + std::to_string(std::atoi(digits));
  }
  ~VirtualDisplay() { end(); }
  const std::string& name() const { return name_; }
  // The display server ends, as it does when the desktop session ends.
  void end() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// The display going away under the program (the X server ending with the
// desktop session) makes the platform end it at once; the line is released
// first, within the release limit: held output let go, an open channel walk
// ended and filed, and no running-task marker left.
TEST(EndToEnd, TheDisplayGoingAwayReleasesTheLineFirst) {
  if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "no Xvfb";
  constexpr const char* kDimmer = "7FF1:00000042";
  struct Case {
    std::string name;
    std::map<std::string, std::string> variables;
    std::string holds;
  };
  const std::vector<Case> cases = {
      {"dmx", {{"VELTRIX_AUTO_DMX", "1=255"}}, "output"},
      {"walk", {{"VELTRIX_AUTO_CHANNEL_WALK", "open"}}, "walk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "the virtual display never started";
    std::map<std::string, std::string> variables = c.variables;
    variables.insert({{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_UID", kDimmer}, {"QT_QPA_PLATFORM", "xcb"},
                      {"DISPLAY", display.name()}});
    AppRun app("display-gone-" + c.name, variables);
    ASSERT_TRUE(app.wait_for("the task's marker", [&] { return running(app, {c.holds}); }));
    const auto gone = std::chrono::steady_clock::now();
    display.end();
    const std::optional<int> status = app.wait_for_exit();
    ASSERT_TRUE(status);
    EXPECT_LT(*status, 128) << "ended by a signal\n" << app.output();
    EXPECT_LT(std::chrono::steady_clock::now() - gone, kReleaseLimit + std::chrono::seconds(2));
    EXPECT_FALSE(running(app, {c.holds})) << "the line was not released\n" << app.output();
    if (c.holds == "walk") {
      EXPECT_FALSE(app.files("-walk.json").empty()) << "the walk was not filed";
    }
  }
}

}  // namespace quit_scenarios_test
}  // namespace veltrix::e2e
