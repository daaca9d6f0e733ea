// The assistant's reading tools over a warm captures store. `history` of a
// unit with 200 snapshots of the simulated moving light, 50 repair notes,
// 20 monitor journals and 20 load runs (time per call); resources/list over
// 2,000 captures of 40 units (time per listing).

#include <benchmark/benchmark.h>

#include "capture_folders.hpp"
#include "veltrix/mcp/server/bench_server.hpp"

namespace {

using namespace veltrix;
using bench::Folder;
using bench::kAura;
using bench::kStart;
namespace fs = std::filesystem;

// One unit's history: 200 snapshots a day apart, a note, session and load
// run against some of them.
Folder& unit_folder() {
  static Folder f;
  if (f.ready) return f;
  auto snapshot = bench::aura();
  if (!snapshot) return f;
  const fs::path unit = f.dir.path() / kAura.to_string();
  for (std::uint64_t i = 0; i < 200; ++i) {
    const std::uint64_t at = kStart + i * 86'400'000;
    snapshot->taken_at_unix_ms = at;
    snapshot->counters.device_hours = static_cast<std::uint32_t>(1'000 + i * 8);
    bench::put(unit / (std::to_string(at) + ".json"), json::write_pretty(*snapshot));
    if (i % 4 == 0) {
      stores::captures::RepairNote note{kAura, at, at + 1, "reseated the fan connector", {}};
      bench::put(unit / (std::to_string(at) + "-note.json"), json::write_pretty(note));
    }
    if (i % 10 == 0) {
      snapshot->taken_at_unix_ms = at + 1'000;
      bench::put(unit / (std::to_string(at) + "-monitor.jsonl"), bench::journal(*snapshot, 60));
      tasks::load::LoadReport load;
      load.uid = kAura;
      load.started_ms = at + 2'000;
      load.ended_ms = at + 32'000;
      load.held_s = 30;
      bench::put(unit / (std::to_string(at) + "-load.json"), json::write_pretty(load));
    }
  }
  f.ready = true;
  return f;
}

mcp::server::BenchServer server_over(const fs::path& folder) {
  return mcp::server::BenchServer(
      {.store = std::make_shared<mcp::captures::Store>(std::vector<fs::path>{folder}),
       .gdtf_dir = std::nullopt,
       .models_dir = std::nullopt});
}

void BM_HistoryWarm(benchmark::State& state) {
  Folder& f = unit_folder();
  if (!f.ready) return state.SkipWithError("no snapshot of the simulated bench");
  auto server = server_over(f.dir.path());
  const mcp::server::HistoryParams params{kAura.to_string()};
  auto h = server.history(params);  // warms the store's cache
  for (auto _ : state) {
    h = server.history(params);
    benchmark::DoNotOptimize(h);
  }
  state.counters["visits"] = h ? static_cast<double>(h->visits.size()) : 0;
}
BENCHMARK(BM_HistoryWarm)->Unit(benchmark::kMillisecond);

void BM_ResourcesListWarm(benchmark::State& state) {
  Folder& f = bench::many_captures();
  if (!f.ready) return state.SkipWithError("no snapshot of the simulated bench");
  auto server = server_over(f.dir.path());
  auto listed = server.list_resources();
  for (auto _ : state) {
    listed = server.list_resources();
    benchmark::DoNotOptimize(listed);
  }
  state.counters["bytes"] = listed ? static_cast<double>(listed->size()) : 0;
}
BENCHMARK(BM_ResourcesListWarm)->Unit(benchmark::kMillisecond);

}  // namespace
