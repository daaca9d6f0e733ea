#pragma once
// The environment a benchmark starts the desktop application in: this
// process's, with the program's home, settings, data and Qt's runtime folder
// in `home` (the engine's folders follow the data folder), its start-up
// report on, and offscreen drawing when there is no display.
//
//   std::vector<std::string> environment = program_environment(home.path().string());
//   environment.push_back("VELTRIX_CAPTURES_DIR=" + store);   // a further setting of the run's own
//   const Spawned run = spawn_program(program, argv, envp, true);  // its output on run.output

#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace veltrix::bench {

inline std::vector<std::string> program_environment(const std::string& home) {
  constexpr const char* kInHome[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                     "XDG_RUNTIME_DIR"};
  constexpr const char* kLeftOut[] = {"HOME",          "VELTRIX_CAPTURES_DIR", "VELTRIX_LOG_DIR",
                                      "VELTRIX_RUNNING_DIR", "VELTRIX_GDTF_DIR", "VELTRIX_SHARE_CACHE",
                                      "VELTRIX_SERVER_FILE"};
  std::vector<std::string> result;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view kept(*entry);
    bool replaced = false;
    for (const char* name : kInHome) replaced = replaced || kept.starts_with(std::string(name) + "=");
    for (const char* name : kLeftOut) replaced = replaced || kept.starts_with(std::string(name) + "=");
    if (!replaced) result.emplace_back(*entry);
  }
  result.emplace_back("VELTRIX_REPORT_START=1");
  result.push_back("HOME=" + home);
  for (const char* name : kInHome) result.push_back(std::string(name) + "=" + home + "/" + name);
  std::filesystem::create_directories(home + "/XDG_RUNTIME_DIR");
  std::filesystem::permissions(home + "/XDG_RUNTIME_DIR", std::filesystem::perms::owner_all);
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!display || !*display) && (!wayland || !*wayland)) result.emplace_back("QT_QPA_PLATFORM=offscreen");
  return result;
}

// A program started with its standard error (and with `output_too` its
// standard output) on a pipe this process reads.
struct Spawned {
  pid_t pid = 0;    // 0: it did not start
  int output = -1;  // the pipe's reading end, the caller's to close
};

inline Spawned spawn_program(const std::string& program, char* const argv[], char* const envp[], bool output_too) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output_too) posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
  Spawned spawned;
  const int started = ::posix_spawn(&spawned.pid, program.c_str(), &actions, nullptr, argv, envp);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  if (started != 0) {
    ::close(pipe_fds[0]);
    return {};
  }
  spawned.output = pipe_fds[0];
  return spawned;
}

}  // namespace veltrix::bench
