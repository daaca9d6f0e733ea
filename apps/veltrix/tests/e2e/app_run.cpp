/*
 * Prepares a scenario's folder and environment, forks and execs the program into it, and polls
 * that child until it is done. The shared state is pid_: it is positive while there is a child not
 * yet reaped, and every path that reaps it sets it to -1, so no later call signals or waits for a
 * number the system may have given to another process. The constructor fixes deadline_ once, and
 * wait_for and wait_for_exit both draw on it. Files in the folder carry everything else: the
 * child's two output streams, its logs and its markers are read back from there.
 */
#include "app_run.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "veltrix/testing/file_override.hpp"

namespace veltrix::e2e {
namespace app_run {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A loopback address where nothing listens (the discard port, never served here).
constexpr const char* kClosed = "http://127.0.0.1:9";

// A variable that is set but empty counts as unset, so the folders never land relative to the
// test's working directory by that route.
fs::path artefacts_root() {
  if (const char* set = std::getenv("VELTRIX_E2E_ARTEFACTS"); set && *set) return set;
  return fs::temp_directory_path() / "veltrix-e2e";
}

}  // namespace app_run
using namespace app_run;

std::string read_all(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path program() {
  const char* set = std::getenv("VELTRIX_PROGRAM");
  return set ? fs::path(set) : fs::path("veltrix");
}

// The path depends on the scenario's name alone, so a second run given the same name finds the
// first one's files, and two scenarios that must not share state need different names.
fs::path AppRun::folder_of(const std::string& scenario) { return artefacts_root() / scenario; }

AppRun::AppRun(const std::string& scenario, const std::map<std::string, std::string>& variables,
               std::chrono::seconds limit, const std::vector<std::string>& arguments, Folder folder, User user)
    : folder_(folder_of(scenario)), deadline_(std::chrono::steady_clock::now() + limit) {
  // With Folder::Again the old files stay, and create_directories below accepts folders that
  // already exist.
  if (folder == Folder::Fresh) fs::remove_all(folder_);
  for (const char* sub : {"home", "config", "data", "state", "cache", "runtime", "captures", "logs", "running", "gdtf",
                          "share-cache"})
    fs::create_directories(folder_ / sub);
  // The XDG base directory rules want the runtime folder open to its owner alone, whatever the
  // umask gave it.
  fs::permissions(folder_ / "runtime", fs::perms::owner_all);

  // Later assignments replace earlier ones, so the order here is the precedence: inherited values,
  // then the isolated ones, then the scenario's.
  std::map<std::string, std::string> env;
  // What the program needs of the machine's environment, and nothing else.
  for (const char* keep : {"PATH", "LANG", "LC_ALL", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* value = std::getenv(keep)) env[keep] = value;
  env["HOME"] = (folder_ / "home").string();
  env["XDG_CONFIG_HOME"] = (folder_ / "config").string();
  env["XDG_DATA_HOME"] = (folder_ / "data").string();
  env["XDG_STATE_HOME"] = (folder_ / "state").string();
  env["XDG_CACHE_HOME"] = (folder_ / "cache").string();
  env["XDG_RUNTIME_DIR"] = (folder_ / "runtime").string();
  env["VELTRIX_CAPTURES_DIR"] = captures().string();
  env["VELTRIX_LOG_DIR"] = logs().string();
  env["VELTRIX_RUNNING_DIR"] = (folder_ / "running").string();
  env["VELTRIX_GDTF_DIR"] = (folder_ / "gdtf").string();
  env["VELTRIX_SHARE_CACHE"] = (folder_ / "share-cache").string();
  env["VELTRIX_SERVER_FILE"] = (folder_ / "server.json").string();
  env["VELTRIX_PID_LIBRARY_URL"] = std::string(kClosed) + "/pids/";
  env["VELTRIX_APP_FEED_URL"] = std::string(kClosed) + "/feed.json";
  if (!env.contains("UBSAN_OPTIONS")) env["UBSAN_OPTIONS"] = "print_stacktrace=1";
  // Offscreen on a desktop's full-HD screen: the platform's own is 800 × 600,
  // and every window keeps within its screen.
  const fs::path screen = folder_ / "offscreen-screen.json";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the program starts.
  std::ofstream(screen) << R"({"screens": [{"name": "Desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                        << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  env["QT_QPA_PLATFORM"] = "offscreen:configfile=" + screen.string();
  env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:";
  env["VELTRIX_GRAB_WINDOW"] = (folder_ / "main-window.png").string();
  // An empty value is still passed on: {"VELTRIX_CAPTURES_DIR", ""} replaces the isolated path
  // with "VELTRIX_CAPTURES_DIR=" and does not remove the variable.
  for (const auto& [key, value] : variables) env[key] = value;

  // envp points into these strings, so entries must be complete before the first pointer is taken
  // and must not change afterwards: growing the vector could move the text.
  std::vector<std::string> entries;
  for (const auto& [key, value] : env) entries.push_back(key + "=" + value);
  std::vector<char*> envp;
  for (auto& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const std::string path = program().string();
  const std::string out = (folder_ / "stdout.txt").string();
  const std::string err = (folder_ / "stderr.txt").string();
  const std::string cwd = (folder_ / "home").string();

  const bool held_to_modes = user == User::HeldToModes;
  pid_ = ::fork();
  // The child must never return into the test runner, so each way out of this branch is execve or
  // _exit; _exit also skips the exit handlers and stream buffers copied from the parent. Status
  // 126 means the file override could not be given up, 127 that the set-up or the exec failed.
  if (pid_ == 0) {
    // The same user, so the program is reached wherever the checkout lies.
    if (held_to_modes && !testing::give_up_file_override()) ::_exit(126);
    const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out_fd < 0 || err_fd < 0 || ::chdir(cwd.c_str()) != 0) ::_exit(127);
    ::dup2(out_fd, 1);
    ::dup2(err_fd, 2);
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execve(path.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  EXPECT_GT(pid_, 0) << "the program could not be started";
}

// The guard matters beyond tidiness: kill with -1 would signal every process this user may signal.
// The wait after it reaps the child, so no zombie outlives the scenario.
AppRun::~AppRun() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::string AppRun::output() const { return read_all(folder_ / "stderr.txt"); }

std::string AppRun::printed() const { return read_all(folder_ / "stdout.txt"); }

std::optional<int> AppRun::wait_for_exit() {
  while (pid_ > 0 && std::chrono::steady_clock::now() < deadline_) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      // A death by signal is reported the way a shell does it: SIGKILL, number 9, gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(100ms);
  }
  ADD_FAILURE() << "the program did not end within the scenario's time\n" << output();
  return std::nullopt;
}

// The limit covers the whole run, not each call: with 90 s, a first wait that took 60 leaves 30
// for the next. The condition is tested before the child, so one that already holds succeeds even
// if the program has ended.
bool AppRun::wait_for(const std::string& what, const std::function<bool()>& ready) {
  while (std::chrono::steady_clock::now() < deadline_) {
    if (ready()) return true;
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      // This is the raw wait status, not the exit code: an exit with 1 shows as 256.
      ADD_FAILURE() << "the program ended (status " << status << ") before " << what << "\n" << output();
      return false;
    }
    std::this_thread::sleep_for(100ms);
  }
  ADD_FAILURE() << "the scenario's time ran out waiting for " << what << "; the program said:\n" << output();
  return false;
}

// A captures folder that does not exist yet yields an empty list, so a wait can poll this from the
// start. The size test keeps the subtraction from wrapping on names shorter than the suffix. Only
// the very end counts: "-walk.json" does not match a name ending in "-walk.jsonl".
std::vector<fs::path> AppRun::files(const std::string& suffix) const {
  std::vector<fs::path> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(captures(), ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (it->is_regular_file() && name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      found.push_back(it->path());
  }
  return found;
}

// Returns once the child is reaped, so a following run on the same folder does not overlap with
// this one.
void AppRun::kill() {
  ASSERT_GT(pid_, 0) << "the program is not running";
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

void AppRun::ask_to_end(int signal) {
  ASSERT_GT(pid_, 0) << "the program is not running";
  ::kill(pid_, signal);
  // Makes end() skip its own signal; the time allowed there still counts from the call to end(),
  // not from here.
  asked_to_end_ = true;
}

void AppRun::end(const std::vector<std::string>& expected_errors, std::chrono::milliseconds within, int signal) {
  ASSERT_GT(pid_, 0) << "the program is not running";
  if (!asked_to_end_) ::kill(pid_, signal);
  int status = -1;
  // Separate from deadline_, so a scenario that used up most of its time still gets the full
  // allowance for ending.
  const auto limit = std::chrono::steady_clock::now() + within;
  bool ended = false;
  while (std::chrono::steady_clock::now() < limit) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      ended = true;
      break;
    }
    std::this_thread::sleep_for(50ms);
  }
  if (!ended) {
    ADD_FAILURE() << "the program did not end within " << within.count() << " ms of signal " << signal << "\n"
                  << output();
    return;  // the destructor kills it
  }
  // From here the program has exited, so the logs and markers read below are no longer being
  // written by it.
  pid_ = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << output();

  // With an error code passed in, a folder that cannot be opened gives an empty range instead of
  // an exception.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(logs(), ec))
    EXPECT_EQ(entry.path().filename().string().find("panic"), std::string::npos)
        << "an internal failure was recorded: " << read_all(entry.path());
  for (const auto& entry : fs::directory_iterator(folder_ / "running", ec))
    EXPECT_NE(entry.path().extension(), ".json") << "a running-task marker was left: " << entry.path();
  for (const auto& entry : fs::directory_iterator(logs(), ec)) {
    if (entry.path().extension() != ".log") continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      // The second word of a line is taken as its level, so "ERROR" further along in a message
      // does not count.
      std::istringstream fields(line);
      std::string when, level;
      fields >> when >> level;
      if (level != "ERROR") continue;
      bool expected = false;
      // One matching fragment anywhere in the line is enough; a fragment that matches no line is
      // not a failure.
      for (const auto& part : expected_errors) expected = expected || line.find(part) != std::string::npos;
      EXPECT_TRUE(expected) << "an unexpected error in the log: " << line;
    }
  }
}

}  // namespace veltrix::e2e
