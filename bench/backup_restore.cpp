// Reading a backup back: planning an archive of almost 200,000 small entries
// (the most a backup holds, with its manifest) against an empty data folder,
// and restoring 1 GiB of captures into one. Time per run and the process's
// peak resident memory, which stays small because entries are streamed out of
// the archive.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "veltrix/stores/backup/restore.hpp"
#include "veltrix/stores/backup/write.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {
namespace fs = std::filesystem;
namespace backup = veltrix::stores::backup;

constexpr std::uint64_t kNow = 1'704'164'645'000;

void peak_memory(benchmark::State& state) {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A capture-like document of about `bytes`, with varying numbers so it
// deflates about as well as real captures do.
std::string capture(std::mt19937& rng, std::size_t bytes) {
  std::string text = "{\"readings\":[";
  std::uniform_int_distribution<int> value(0, 65535);
  while (text.size() < bytes) {
    text += "{\"sensor\":" + std::to_string(value(rng) % 16) + ",\"value\":" + std::to_string(value(rng)) +
            ",\"at_unix_ms\":" + std::to_string(1'700'000'000'000LL + value(rng)) + "},";
  }
  text += "{}]}";
  return text;
}

// A bench of `units` x `per_unit` captures of `bytes` each, backed up once;
// the archive's path.
fs::path archive_of(const veltrix::testing::TempDir& dir, int units, int per_unit, std::size_t bytes) {
  std::mt19937 rng(62);
  const fs::path data = dir.path() / "data";
  for (int u = 0; u < units; ++u) {
    const fs::path unit = data / "captures" / ("U" + std::to_string(u));
    fs::create_directories(unit);
    for (int c = 0; c < per_unit; ++c) {
      std::ofstream(unit / ("capture-" + std::to_string(c) + ".json"), std::ios::binary) << capture(rng, bytes);
    }
  }
  fs::create_directories(dir.path() / "out");
  auto written = backup::write(data, dir.path() / "out", std::nullopt, kNow);
  if (!written) return {};
  fs::remove_all(data);
  return written->path;
}

void BM_PlanManyEntries(benchmark::State& state) {
  static const veltrix::testing::TempDir dir;
  static const fs::path archive = archive_of(dir, 400, 499, 64);
  if (archive.empty()) {
    state.SkipWithError("the archive could not be written");
    return;
  }
  const veltrix::testing::TempDir target;
  for (auto _ : state) {
    auto planned = backup::inspect(target.path(), archive);
    if (!planned) {
      state.SkipWithError(planned.error().message().c_str());
      return;
    }
    benchmark::DoNotOptimize(planned->added.size());
  }
  peak_memory(state);
}
BENCHMARK(BM_PlanManyEntries)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreOneGiB(benchmark::State& state) {
  static const veltrix::testing::TempDir dir;
  static const fs::path archive = archive_of(dir, 64, 16, std::size_t{1} << 20);
  if (archive.empty()) {
    state.SkipWithError("the archive could not be written");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto target = std::make_unique<veltrix::testing::TempDir>();
    auto shown = backup::inspect(target->path(), archive);
    if (!shown) {
      state.SkipWithError(shown.error().message().c_str());
      return;
    }
    state.ResumeTiming();
    auto done = backup::restore(target->path(), archive, *shown, true);
    if (!done || !done->failed.empty()) {
      state.SkipWithError(done ? done->failed.front().error.c_str() : done.error().message().c_str());
      return;
    }
    state.PauseTiming();  // the restored files are removed outside the timing
    target.reset();
    state.ResumeTiming();
  }
  peak_memory(state);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 64 * 16 * (std::int64_t{1} << 20));
}
BENCHMARK(BM_RestoreOneGiB)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
