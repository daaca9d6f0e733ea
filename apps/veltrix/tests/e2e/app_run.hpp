#pragma once
// AppRun: the real veltrix program, run once for one end-to-end scenario in
// a folder of its own: HOME, the XDG folders and every data folder of the
// engine point inside it, network services at a closed loopback port, no
// session bus, Qt offscreen on a 1920 × 1080 screen. The scenario waits for
// files the program writes (each wait bounded by the scenario's limit), then ends the program
// with SIGTERM as a scripted run is ended (or SIGKILL, as a crash), and checks the exit: status 0
// within 7 s (or the scenario's bound), no internal-failure record, no running-task marker left, and
// no ERROR line in the application log beyond those the scenario expects.
// The folder is kept for looking at afterwards (and as CI's artefacts).
//
//   AppRun app("uid-and-scan", {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_SCAN_ALL", "1"}});
//   ASSERT_TRUE(app.wait_for("the discovery record", [&] { return !app.files("-discovery.json").empty(); }));
//   app.end();

#include <sys/types.h>

#include <csignal>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/json/json.hpp"

namespace veltrix::e2e {

class AppRun {
 public:
  // Whether the scenario's folder starts empty, or is the one an earlier
  // run of the same scenario left (the next start after a crash).
  enum class Folder { Fresh, Again };
  // What the program may reach: all the test's own user may, or only what
  // the files' modes let that user (as root: without the capabilities that
  // read and enter any file, testing::give_up_file_override), so that a file
  // of mode 000 is unreadable to it whoever runs the test.
  enum class User { Same, HeldToModes };

  // Starts the program with the scenario's variables over the isolated ones.
  AppRun(const std::string& scenario, const std::map<std::string, std::string>& variables,
         std::chrono::seconds limit = std::chrono::seconds(90), const std::vector<std::string>& arguments = {},
         Folder folder = Folder::Fresh, User user = User::Same);
  ~AppRun();
  AppRun(const AppRun&) = delete;
  AppRun& operator=(const AppRun&) = delete;

  // The scenario's folder, for laying files in before the program starts
  // (then started with Folder::Again).
  static std::filesystem::path folder_of(const std::string& scenario);
  const std::filesystem::path& folder() const { return folder_; }
  // The program's process id while it runs (the simulated rig's loopback address is made from it).
  pid_t pid() const { return pid_; }
  std::filesystem::path captures() const { return folder_ / "captures"; }
  std::filesystem::path logs() const { return folder_ / "logs"; }

  // Looks every 100 ms until `ready` holds; false (with a note of `what`
  // and the program's output) when the scenario's time ran out or the
  // program ended first.
  bool wait_for(const std::string& what, const std::function<bool()>& ready);
  // The files below the captures folder whose names end with `suffix`.
  std::vector<std::filesystem::path> files(const std::string& suffix) const;
  // The program's standard error and standard output so far.
  std::string output() const;
  std::string printed() const;
  // For a program that ends by itself: its exit status, none when it did
  // not end within the scenario's time (it is then killed).
  std::optional<int> wait_for_exit();

  // SIGKILL, as a crash ends it: nothing of the program runs after it.
  void kill();
  // SIGTERM (or `signal`, another that asks the program to end), then the
  // checks of a clean end (within `within` of the call); failures are
  // reported to the test.
  void end(const std::vector<std::string>& expected_errors = {},
           std::chrono::milliseconds within = std::chrono::seconds(7), int signal = SIGTERM);
  // Sends `signal` and returns at once, for a scenario that acts while the
  // program ends; end() then checks that end without sending another.
  void ask_to_end(int signal = SIGTERM);

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  bool asked_to_end_ = false;
  std::chrono::steady_clock::time_point deadline_;
};

// Where the program under test is (VELTRIX_PROGRAM, set by the build).
std::filesystem::path program();

// A file's whole text; empty when it does not read.
std::string read_all(const std::filesystem::path& path);

// The documents below the program's captures folder whose names end with
// `suffix`, read as the engine's records (those that do not read left out).
template <class Record>
std::vector<Record> records(const AppRun& app, const std::string& suffix) {
  std::vector<Record> found;
  for (const auto& file : app.files(suffix))
    if (auto record = json::read<Record>(read_all(file))) found.push_back(std::move(record).value());
  return found;
}

}  // namespace veltrix::e2e
