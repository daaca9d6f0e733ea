// Listing a unit's stored snapshots: a unit folder of 200 snapshots of the
// simulated moving light (one every ten minutes) and a dozen repair notes.
// Every listing reads and parses each document in full and keeps only its
// summary, so this is the time per listing of a unit with a long history.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "aura_snapshot.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {

using namespace veltrix;
namespace captures = veltrix::stores::captures;

using veltrix::bench::kAura;

void BM_CapturesSnapshots200(benchmark::State& state) {
  auto read = veltrix::bench::aura_snapshot(state);
  if (!read) return;
  testing::TempDir dir;
  const captures::Captures store(dir.path());
  findings::snapshot::DiagnosticSnapshot snapshot = *read;
  for (std::uint64_t i = 0; i < 200; ++i) {
    snapshot.taken_at_unix_ms = 1'766'000'000'000 + i * 600'000;
    if (!store.save_snapshot(snapshot)) {
      state.SkipWithError("could not store a snapshot");
      return;
    }
    if (i % 16 == 0 && !store.add_note(kAura, snapshot.taken_at_unix_ms, "reseated the fan connector")) {
      state.SkipWithError("could not store a note");
      return;
    }
  }
  std::size_t listed = 0;
  for (auto _ : state) {
    auto list = store.snapshots(kAura);
    listed = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["snapshots"] = static_cast<double>(listed);
}

BENCHMARK(BM_CapturesSnapshots200)->Unit(benchmark::kMillisecond);

}  // namespace
