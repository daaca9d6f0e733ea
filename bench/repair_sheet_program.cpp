// The repair sheet in the desktop application itself: `veltrix --bench-run`
// (every unit of the simulated bench read, the first one's repair sheet
// written as a PDF, a picture of the window) on a data folder whose moving
// light has 10,000 stored visits (bench/aura_visits.hpp: with a finish
// record after every tenth, or none), and in the same round on a fresh
// folder. Reports "fresh_s" and "history_s" (the whole run's wall time, the
// mean), "added_s" (history_s less fresh_s), "fresh_peak_mib" and
// "peak_mib" (the program's resident high-water mark, the worst),
// "fresh_pdf_kib" and "pdf_kib" (the sheet's PDF: the history is in it).
// Goals: "added_s" within 1.5 s, "peak_mib" under 150 MiB, with or
// without finish records. Without a display the program draws offscreen.
// With VELTRIX_BENCH_KEEP set to a folder, each run's sheet is copied there
// (fresh.pdf, history.pdf) to be read.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "aura_visits.hpp"
#include "program_environment.hpp"
#include "read_until.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {

using Clock = std::chrono::steady_clock;
namespace captures = veltrix::stores::captures;

// One bench run of the program: its wall time and resident high-water mark.
struct ProgramRun {
  double seconds = 0;
  double peak_mib = 0;
  double pdf_kib = 0;
  std::string failure;  // empty when it ended well
};

// The program's bench run with its captures in `store` (a fresh folder
// of its own when empty).
ProgramRun bench_run(const std::filesystem::path& store) {
  veltrix::testing::TempDir home;
  std::vector<std::string> environment = veltrix::bench::program_environment(home.path().string());
  environment.push_back("VELTRIX_CAPTURES_DIR=" + (store.empty() ? (home.path() / "captures") : store).string());
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = VELTRIX_APP;
  std::string option = "--bench-run";
  std::string folder = (home.path() / "run").string();
  char* argv[] = {program.data(), option.data(), folder.data(), nullptr};

  ProgramRun run;
  const auto start = Clock::now();
  const veltrix::bench::Spawned spawned = veltrix::bench::spawn_program(program, argv, envp.data(), true);
  if (spawned.pid == 0) return {.failure = "cannot start " + program};
  std::string output;
  veltrix::bench::read_until(spawned.output, output, std::chrono::minutes(5), [](const std::string&) { return false; });
  ::close(spawned.output);
  int status = 0;
  rusage usage{};
  ::wait4(spawned.pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) run.failure = "the bench run failed: " + output;
  else if (output.find("repair sheet: ") == std::string::npos) run.failure = "no repair sheet: " + output;
  std::error_code unread;
  const auto pdf_bytes = std::filesystem::file_size(std::filesystem::path(folder) / "repair-sheet.pdf", unread);
  if (!unread) run.pdf_kib = static_cast<double>(pdf_bytes) / 1024.0;
  if (const char* keep = std::getenv("VELTRIX_BENCH_KEEP"); keep && *keep)
    std::filesystem::copy_file(std::filesystem::path(folder) / "repair-sheet.pdf",
                               std::filesystem::path(keep) / (store.empty() ? "fresh.pdf" : "history.pdf"),
                               std::filesystem::copy_options::overwrite_existing, unread);
  return run;
}

// A captures folder whose simulated moving light has `visits` visits, made once per size.
const std::filesystem::path* store_of(std::int64_t visits, bool finishes, benchmark::State& state) {
  static std::map<std::pair<std::int64_t, bool>, std::unique_ptr<veltrix::testing::TempDir>> stores;
  const std::pair made(visits, finishes);
  if (const auto found = stores.find(made); found != stores.end()) return &found->second->path();
  auto dir = std::make_unique<veltrix::testing::TempDir>();
  // Where the program files the simulated bench's units.
  const captures::Captures simulated = captures::Captures(dir->path()).simulator();
  if (!veltrix::bench::store_aura_visits(simulated, visits, finishes, state)) return nullptr;
  return &stores.emplace(made, std::move(dir)).first->second->path();
}

void RepairSheetInProgram(benchmark::State& state) {
  const std::filesystem::path* store = store_of(state.range(0), state.range(1) != 0, state);
  if (!store) return;
  double fresh_s = 0, history_s = 0, fresh_peak = 0, peak = 0, fresh_pdf = 0, pdf = 0;
  for (auto _ : state) {
    const ProgramRun fresh = bench_run({});
    const ProgramRun history = bench_run(*store);
    for (const ProgramRun* run : {&fresh, &history})
      if (!run->failure.empty()) return state.SkipWithError(run->failure.c_str());
    fresh_s += fresh.seconds;
    history_s += history.seconds;
    fresh_peak = std::max(fresh_peak, fresh.peak_mib);
    peak = std::max(peak, history.peak_mib);
    fresh_pdf = fresh.pdf_kib;
    pdf = history.pdf_kib;
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["fresh_s"] = fresh_s / runs;
  state.counters["history_s"] = history_s / runs;
  state.counters["added_s"] = (history_s - fresh_s) / runs;
  state.counters["fresh_peak_mib"] = fresh_peak;
  state.counters["peak_mib"] = peak;
  state.counters["fresh_pdf_kib"] = fresh_pdf;
  state.counters["pdf_kib"] = pdf;
  state.counters["visits"] = static_cast<double>(state.range(0));
  state.counters["finishes"] = static_cast<double>(state.range(1));
}
BENCHMARK(RepairSheetInProgram)
    ->ArgNames({"visits", "finishes"})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
