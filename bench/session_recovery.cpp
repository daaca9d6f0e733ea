// Closing a monitor journal left by a crash: a session of 200,000 polls (over
// two days at one a second) with ten root sensors, cut off before its summary.
// close_interrupted_session reads the journal whole, rebuilds the summary and
// replaces the file with the journal plus that line, so the journal and its
// rewrite are held at once. Each iteration closes a fresh copy of the journal;
// the copy is not timed.
//
// Counters: the journal's size, and the peak resident memory of the last
// closing (the high-water mark is reset before it, Linux /proc/self/clear_refs)
// as a whole and as growth over what the process held before it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "peak_memory.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/tasks/recovery/recovery.hpp"
#include "veltrix/tasks/monitor/session_journal.hpp"
#include "veltrix/tasks/poll/sample.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {

namespace captures = veltrix::stores::captures;
namespace snapshot = veltrix::findings::snapshot;
namespace fs = std::filesystem;
using veltrix::bench::reset_peak;
using veltrix::bench::status_mib;
using veltrix::findings::assess::Severity;

constexpr std::uint64_t kStart = 1'700'000'000'000;
constexpr int kPolls = 200'000;
constexpr int kSensors = 10;

// The journal of a session cut off after kPolls polls, in `store`.
fs::path cut_off_journal(const captures::Captures& store) {
  snapshot::DiagnosticSnapshot baseline;
  baseline.uid = {0x7FF1, 0x2A};
  baseline.identity.uid = baseline.uid;
  baseline.taken_at_unix_ms = kStart;
  baseline.identity.info.sensor_count = kSensors;
  for (int n = 0; n < kSensors; ++n) {
    snapshot::SensorReading r;
    r.number = static_cast<std::uint8_t>(n);
    r.name = "Temp " + std::to_string(n);
    r.unit = "°C";
    r.value = 30;
    baseline.sensors.push_back(r);
  }
  auto writer = store.start_session(baseline);
  if (!writer) return {};
  for (int i = 0; i < kPolls; ++i) {
    veltrix::tasks::poll::LeanSample p;
    p.at_ms = kStart + 1000 * static_cast<std::uint64_t>(i + 1);
    p.responded = i % 500 != 0;
    if (p.responded) {
      p.round_trip_us = 800 + static_cast<std::uint64_t>(i % 700);
      for (int n = 0; n < kSensors; ++n) {
        const double value = 30.0 + (i % 50) * 0.1 + n;
        p.sensors.push_back({0, static_cast<std::uint8_t>(n), value,
                             static_cast<std::int16_t>(value * 10), Severity::Ok});
      }
    }
    if (!writer->poll({}, p, (i + 1) * 1.0)) return {};
  }
  return writer->path();
}

void BM_CloseInterruptedSession(benchmark::State& state) {
  veltrix::testing::TempDir dir;
  const captures::Captures store(dir.path() / "captures");
  const fs::path original = cut_off_journal(store);
  if (original.empty()) {
    state.SkipWithError("could not write the journal");
    return;
  }
  const fs::path kept = dir.path() / "journal.jsonl";
  fs::copy_file(original, kept);
  const auto bytes = fs::file_size(kept);

  double peak = 0, growth = 0;
  bool measured = false;
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(kept, original, fs::copy_options::overwrite_existing);
    measured = reset_peak();
    const double before = status_mib("VmRSS");
    state.ResumeTiming();

    auto summary = veltrix::tasks::recovery::close_interrupted_session(original);

    state.PauseTiming();
    if (!summary || summary->polls != static_cast<std::uint64_t>(kPolls)) {
      state.SkipWithError("the journal did not close");
      break;
    }
    peak = status_mib("VmHWM");
    growth = peak - before;
    benchmark::DoNotOptimize(summary);
    state.ResumeTiming();
  }
  state.counters["journal_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.counters["polls"] = kPolls;
  if (measured) {
    state.counters["peak_rss_MiB"] = peak;
    state.counters["peak_growth_MiB"] = growth;
  }
}
BENCHMARK(BM_CloseInterruptedSession)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
