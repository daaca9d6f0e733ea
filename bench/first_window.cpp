// Start of the desktop application on the simulated bench (`veltrix
// --simulated`) to its first shown main window, timed from the moment the
// process is spawned until it reports the showing (VELTRIX_REPORT_START);
// the goal is under one second. Each run is then ended by SIGTERM through
// the quit handshake and must exit cleanly. "shown_ms_in_program" is the
// program's own figure (from main, without loading the process). Without a
// display the program draws offscreen.

#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "program_environment.hpp"
#include "read_until.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {

using veltrix::bench::program_environment;
using veltrix::bench::read_until;
using Clock = std::chrono::steady_clock;

constexpr const char* kShown = "main window shown after ";
constexpr std::chrono::milliseconds kLimit{30000};

void BM_FirstWindow(benchmark::State& state) {
  veltrix::testing::TempDir home;
  std::vector<std::string> environment = program_environment(home.path().string());
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = VELTRIX_APP;
  std::string simulated = "--simulated";
  char* argv[] = {program.data(), simulated.data(), nullptr};
  double program_ms = 0;

  for (auto _ : state) {
    const auto start = Clock::now();
    const veltrix::bench::Spawned spawned = veltrix::bench::spawn_program(program, argv, envp.data(), false);
    if (spawned.pid == 0) return state.SkipWithError(("cannot start " + program).c_str());
    const pid_t pid = spawned.pid;
    const int output_fd = spawned.output;
    std::string output;
    const bool shown = read_until(output_fd, output, kLimit, [](const std::string& text) {
      const auto at = text.find(kShown);
      return at != std::string::npos && text.find('\n', at) != std::string::npos;
    });
    const auto elapsed = Clock::now() - start;
    if (shown) program_ms += std::atof(output.c_str() + output.find(kShown) + std::string(kShown).size());
    ::kill(pid, SIGTERM);
    read_until(output_fd, output, kLimit, [](const std::string&) { return false; });  // to the end of its output
    ::close(output_fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!shown) return state.SkipWithError(("the main window never showed: " + output).c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return state.SkipWithError(("the program did not end cleanly on SIGTERM: " + output).c_str());
    state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
  }
  state.counters["shown_ms_in_program"] = benchmark::Counter(program_ms / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_FirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
