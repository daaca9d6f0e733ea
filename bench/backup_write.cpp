// Writing a backup of a bench with 20,000 captures (about 200 MiB): time per
// archive and the process's peak resident memory, which stays small because
// files are streamed through the compressor in 8 KiB blocks.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "veltrix/stores/backup/write.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {
namespace fs = std::filesystem;

constexpr int kUnits = 200;
constexpr int kCapturesPerUnit = 100;
constexpr std::size_t kCaptureBytes = 10 * 1024;

// A capture-like document: readings with varying numbers, so it deflates
// about as well as real captures do.
std::string capture(std::mt19937& rng) {
  std::string text = "{\"readings\":[";
  std::uniform_int_distribution<int> value(0, 65535);
  while (text.size() < kCaptureBytes) {
    text += "{\"sensor\":" + std::to_string(value(rng) % 16) + ",\"value\":" + std::to_string(value(rng)) +
            ",\"at_unix_ms\":" + std::to_string(1'700'000'000'000LL + value(rng)) + "},";
  }
  text += "{}]}";
  return text;
}

const veltrix::testing::TempDir& data() {
  static const veltrix::testing::TempDir dir;
  static const bool filled = [] {
    std::mt19937 rng(61);
    for (int u = 0; u < kUnits; ++u) {
      const fs::path unit = dir.path() / "captures" / ("U" + std::to_string(u));
      fs::create_directories(unit);
      for (int c = 0; c < kCapturesPerUnit; ++c) {
        std::ofstream(unit / ("capture-" + std::to_string(c) + ".json"), std::ios::binary) << capture(rng);
      }
    }
    return true;
  }();
  (void)filled;
  return dir;
}

void BM_WriteBackup(benchmark::State& state) {
  const veltrix::testing::TempDir out;
  std::uint64_t now = 1'704'164'645'000;
  for (auto _ : state) {
    state.PauseTiming();
    (void)data();
    state.ResumeTiming();
    auto written = veltrix::stores::backup::write(data().path(), out.path(), std::nullopt, now);
    if (!written) {
      state.SkipWithError(written.error().message().c_str());
      return;
    }
    state.PauseTiming();
    fs::remove(written->path);
    now += 1000;
    state.ResumeTiming();
  }
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kUnits * kCapturesPerUnit *
                          static_cast<std::int64_t>(kCaptureBytes));
}
BENCHMARK(BM_WriteBackup)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
