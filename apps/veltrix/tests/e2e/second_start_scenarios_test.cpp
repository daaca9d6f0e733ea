// A second start of the program on the settings a running copy uses, as a
// second click in the desktop's menu makes: it hands over to the running
// copy, which raises its window, and ends at once saying so; once that copy
// is gone (killed, leaving its socket behind) the next start runs. With a
// session bus (a bus of the test's own) and without one (a lock in the
// runtime folder), one copy with a bus and the other without, the second's
// settings folder reached through a link, a runtime folder whose path
// leaves no room for a socket's address beside the lock; and a start made
// while the running copy quits, which waits for it to end and then runs.

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "app_run.hpp"

namespace veltrix::e2e {
namespace second_start_scenarios_test {

namespace fs = std::filesystem;

// A session bus of the test's own, ended with it.
class OwnBus {
 public:
  OwnBus() {
    FILE* daemon = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
    if (daemon == nullptr) return;
    char line[512];
    if (std::fgets(line, sizeof line, daemon) != nullptr) address_ = trimmed(line);
    if (std::fgets(line, sizeof line, daemon) != nullptr) pid_ = std::atoi(line);
    ::pclose(daemon);
  }
  ~OwnBus() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
  }
  OwnBus(const OwnBus&) = delete;
  OwnBus& operator=(const OwnBus&) = delete;

  // Empty when no bus could be started.
  const std::string& address() const { return address_; }

 private:
  static std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }
  std::string address_;
  pid_t pid_ = -1;
};

// Whether the program's running-task marker lists held output.
bool holds_output(const AppRun& app) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(app.folder() / "running", ec))
    if (entry.path().extension() == ".json" && read_all(entry.path()).find("\"output\"") != std::string::npos)
      return true;
  return false;
}

// Whether the program's main window has shown (VELTRIX_REPORT_START says
// so at once; its picture comes 1.5 s later).
bool shown(const AppRun& app) { return app.output().find("main window shown after") != std::string::npos; }

// Whether any window the program showed offered interrupted work.
bool offered_interrupted_work(const AppRun& app) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(app.folder(), ec))
    if (entry.path().extension() == ".txt" && entry.path().filename().string().starts_with("main-window") &&
        read_all(entry.path()).find("quit while these were running") != std::string::npos)
      return true;
  return false;
}

// Where the copy holding the lock in `runtime` says it listens ("<pid>
// running <socket>"); empty when its lock file says nothing of it.
fs::path socket_said(const fs::path& runtime) {
  std::string said;
  for (const auto& entry : fs::directory_iterator(runtime))
    if (entry.path().extension() == ".lock") said = read_all(entry.path());
  const auto at = said.find(" running ");
  if (at == std::string::npos) return {};
  return said.substr(at + 9, said.find('\n') - at - 9);
}

// How the second start meets the first.
enum class Road {
  Running,   // the first runs: the second hands over to it
  Linked,    // the same, the second's settings folder reached through a symbolic link
  Quitting,  // the first quits (SIGTERM with DMX held, its quit held open) as the second starts: the second runs
  Restarted,  // the same with nothing held: SIGTERM and the second started at once, as a restart is made
};

TEST(EndToEnd, ASecondStartHandsOverToTheRunningCopy) {
  const OwnBus bus;
  struct Case {
    const char* scenario;
    Road road;
    bool first_bus;  // a session bus of the test's own, or none ("disabled:")
    bool second_bus;
    bool long_runtime = false;  // the runtime folder's path past a socket address's 108 bytes
  };
  const Case cases[] = {
      {"second-start-lock", Road::Running, false, false},
      {"second-start-bus", Road::Running, true, true},
      {"second-start-bus-then-none", Road::Running, true, false},
      {"second-start-none-then-bus", Road::Running, false, true},
      {"second-start-linked-lock", Road::Linked, false, false},
      {"second-start-linked-bus", Road::Linked, true, true},
      {"second-start-quitting-lock", Road::Quitting, false, false},
      {"second-start-quitting-bus", Road::Quitting, true, true},
      {"second-start-quitting-bus-then-none", Road::Quitting, true, false},
      {"second-start-restarted-lock", Road::Restarted, false, false},
      {"second-start-restarted-bus", Road::Restarted, true, true},
      {"second-start-long-runtime-lock", Road::Running, false, false, true},
      {"second-start-long-runtime-bus-then-none", Road::Running, true, false, true},
      {"second-start-long-runtime-quitting-lock", Road::Quitting, false, false, true},
      {"second-start-long-runtime-restarted-lock", Road::Restarted, false, false, true},
  };
  if (bus.address().empty()) FAIL() << "no session bus of the test's own could be started (dbus-daemon --session)";
  constexpr const char* kDimmer = "7FF1:00000042";
  // When the temporary folder's path is too long as well, the socket lies in
  // the machine's own /tmp, in a folder private to the user: one this test
  // made goes again at its end, empty as both copies leave it (another
  // program's use of it keeps it, as it is then not empty).
  const fs::path shared_apart = fs::path("/tmp") / ("veltrix-" + std::to_string(::geteuid()));
  const bool shared_apart_was_there = fs::exists(fs::symlink_status(shared_apart));
  const struct SharedApartGoes {
    const fs::path& apart;
    bool was_there;
    ~SharedApartGoes() {
      std::error_code kept;
      if (!was_there) fs::remove(apart, kept);
    }
  } shared_apart_goes{shared_apart, shared_apart_was_there};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    const std::string first_bus = c.first_bus ? bus.address() : "disabled:";
    const std::string second_bus = c.second_bus ? bus.address() : "disabled:";
    std::map<std::string, std::string> first_variables = {{"DBUS_SESSION_BUS_ADDRESS", first_bus},
                                                          {"VELTRIX_REPORT_START", "1"}};
    // The quit is held while this file is there (made once the first runs).
    const fs::path gate = AppRun::folder_of(c.scenario) / "quit-held";
    const bool quitting = c.road == Road::Quitting || c.road == Road::Restarted;
    if (quitting)
      first_variables.insert({{"VELTRIX_AUTO_SIM", "rig"}, {"VELTRIX_AUTO_UID", kDimmer}, {"VELTRIX_AUTO_DMX", "1=255"}});
    if (c.road == Road::Quitting) first_variables.insert({"VELTRIX_QUIT_HELD_WHILE", gate.string()});
    // A long runtime folder (and a temporary folder of the first's own),
    // laid in the scenario's folder before the first starts.
    const fs::path runtime = c.long_runtime ? AppRun::folder_of(c.scenario) / "runtime" / std::string(100, 'r')
                                            : AppRun::folder_of(c.scenario) / "runtime";
    const fs::path temporary = AppRun::folder_of(c.scenario) / "tmp";
    if (c.long_runtime) {
      fs::remove_all(AppRun::folder_of(c.scenario));
      fs::create_directories(runtime);
      fs::create_directories(temporary);
      fs::permissions(runtime, fs::perms::owner_all);
      first_variables.insert({{"XDG_RUNTIME_DIR", runtime.string()}, {"TMPDIR", temporary.string()}});
    }
    AppRun first(c.scenario, first_variables, std::chrono::seconds(90), {},
                 c.long_runtime ? AppRun::Folder::Again : AppRun::Folder::Fresh);
    ASSERT_TRUE(first.wait_for("the first copy's window", [&] { return shown(first); }));
    EXPECT_EQ(first.output().find("cannot be handed over"), std::string::npos) << first.output();
    const fs::path first_socket = socket_said(runtime);
    EXPECT_TRUE(fs::is_socket(first_socket)) << first_socket;
    if (c.long_runtime) {
      // Its socket where its lock file says ("<pid> running <socket>"): in a
      // folder private to the user (its temporary folder's, or /tmp's when
      // that too is too long).
      EXPECT_NE(first_socket.parent_path(), runtime) << first_socket;
      EXPECT_EQ(fs::symlink_status(first_socket.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all)
          << first_socket;
    }
    // The second copy on the first one's home, settings and runtime folder;
    // its own output beside.
    fs::path config = first.folder() / "config";
    if (c.road == Road::Linked) {
      config = first.folder() / "config-link";
      fs::create_directory_symlink("config", config);
    }
    std::map<std::string, std::string> same = {
        {"HOME", (first.folder() / "home").string()},
        {"XDG_CONFIG_HOME", config.string()},
        {"XDG_RUNTIME_DIR", runtime.string()},
        {"DBUS_SESSION_BUS_ADDRESS", second_bus},
        {"VELTRIX_REPORT_START", "1"},
    };

    // The later starts' temporary folder is another: they find the first's
    // socket where its lock file says.
    if (c.long_runtime) same["TMPDIR"] = (AppRun::folder_of(std::string(c.scenario) + "-again") / "cache").string();

    if (quitting) {
      // The first holds DMX; SIGTERM, and a second start on the first's
      // markers too. Held: the first's quit stops at the moment it has let
      // go of the hand-over, before the line's release, and the second
      // start made then waits for it to end (no window of its own before)
      // and runs. Not held: started at once, whenever in the quit it lands,
      // it runs.
      same["VELTRIX_RUNNING_DIR"] = (first.folder() / "running").string();
      ASSERT_TRUE(first.wait_for("the held output's marker", [&] { return holds_output(first); }));
      if (c.road == Road::Quitting) { std::ofstream held(gate); }
      first.ask_to_end();
      if (c.road == Road::Quitting) {
        ASSERT_TRUE(first.wait_for("the first copy's quit held", [&] {
          return first.output().find("the quit is held while") != std::string::npos;
        }));
      }
      AppRun second(std::string(c.scenario) + "-again", same);
      if (c.road == Road::Quitting) {
        EXPECT_TRUE(second.wait_for("the second start waiting for the first to end", [&] {
          return second.output().find("is ending (process") != std::string::npos;
        }));
        EXPECT_FALSE(shown(second)) << "the second ran beside the ending first";
        fs::remove(gate);
      }
      first.end();  // status 0, the output released and its marker ended
      // Its picture, and the texts beside it, once any offer of interrupted work has had its time to show.
      EXPECT_TRUE(
          second.wait_for("the second start's window", [&] { return fs::exists(second.folder() / "main-window.png"); }));
      EXPECT_EQ(second.output().find("already running"), std::string::npos) << second.output();
      if (c.road == Road::Quitting) {
        // Its window came only once the first had ended, whenever the look above was made.
        const std::string said = second.output();
        const auto ran = said.find("the copy that was ending has ended; this start runs");
        EXPECT_NE(ran, std::string::npos) << said;
        EXPECT_LT(ran, said.find("main window shown after")) << said;
      }
      EXPECT_EQ(first.output().find("a second start was handed over"), std::string::npos) << first.output();
      EXPECT_FALSE(offered_interrupted_work(second)) << "the first copy's ended work was offered as interrupted";
      second.end();
      continue;
    }

    {
      AppRun second(std::string(c.scenario) + "-again", same, std::chrono::seconds(60));
      EXPECT_EQ(second.wait_for_exit(), 0) << second.output();
      EXPECT_NE(second.output().find("Veltrix is already running"), std::string::npos) << second.output();
      EXPECT_NE(second.output().find("its window was raised, and this start ends"), std::string::npos)
          << second.output();
      EXPECT_FALSE(shown(second)) << "the second start showed a window";
    }
    EXPECT_TRUE(first.wait_for("the first copy told of the hand-over", [&] {
      return first.output().find("a second start was handed over to this one; its window is raised") !=
             std::string::npos;
    }));
    // Gone without tidying, its socket left: the next start is the one that
    // runs, and it clears what the killed copy left, whatever its own
    // temporary folder (on a long runtime folder another than the first's).
    first.kill();
    EXPECT_TRUE(fs::is_socket(first_socket)) << "the killed copy left no socket behind: " << first_socket;
    AppRun next(std::string(c.scenario) + "-next", same);
    EXPECT_TRUE(next.wait_for("the next start's window", [&] { return shown(next); }));
    EXPECT_EQ(next.output().find("already running"), std::string::npos) << next.output();
    EXPECT_EQ(next.output().find("cannot be handed over"), std::string::npos) << next.output();
    const fs::path next_socket = socket_said(runtime);
    EXPECT_TRUE(fs::is_socket(next_socket)) << next_socket;
    if (next_socket != first_socket) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(first_socket))) << "the killed copy's socket left: " << first_socket;
    }
    next.end();
    // Of both copies only the lock file is left (and the folder private to
    // the user the first's socket lay in, empty).
    EXPECT_FALSE(fs::exists(fs::symlink_status(first_socket))) << "a socket left behind: " << first_socket;
    EXPECT_FALSE(fs::exists(fs::symlink_status(next_socket))) << "a socket left behind: " << next_socket;
    if (const fs::path apart = temporary / ("veltrix-" + std::to_string(::geteuid()));
        first_socket.parent_path() == apart) {
      EXPECT_TRUE(fs::is_empty(apart)) << apart;
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(runtime)) left.push_back(entry.path().filename().string());
    ASSERT_EQ(left.size(), 1U) << "more than the lock file left in the runtime folder";
    EXPECT_TRUE(left[0].ends_with(".lock")) << left[0];
  }
}

}  // namespace second_start_scenarios_test
}  // namespace veltrix::e2e
