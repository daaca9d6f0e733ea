// The assistant's captures store listing 2,000 realistic captures: 1,600
// snapshots of the simulated moving light across 40 unit folders, 300
// repair notes and 100 monitor journals of a baseline and 60 polls. Cold:
// a new store, so every file is read and parsed; warm: the same store
// again, so only stamps are checked. Time per listing and peak memory.

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "capture_folders.hpp"
#include "veltrix/mcp/captures/store.hpp"

namespace {

using namespace veltrix;
using bench::Folder;
Folder& folder() { return bench::many_captures(); }

void peak_memory(benchmark::State& state) {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_StoreAllCold(benchmark::State& state) {
  Folder& f = folder();
  if (!f.ready) return state.SkipWithError("no snapshot of the simulated bench");
  std::size_t listed = 0;
  for (auto _ : state) {
    mcp::captures::Store store({f.dir.path()});
    listed = store.all().size();
  }
  state.counters["captures"] = static_cast<double>(listed);
  peak_memory(state);
}
BENCHMARK(BM_StoreAllCold)->Unit(benchmark::kMillisecond);

void BM_StoreAllWarm(benchmark::State& state) {
  Folder& f = folder();
  if (!f.ready) return state.SkipWithError("no snapshot of the simulated bench");
  mcp::captures::Store store({f.dir.path()});
  std::size_t listed = store.all().size();
  for (auto _ : state) listed = store.all().size();
  state.counters["captures"] = static_cast<double>(listed);
  peak_memory(state);
}
BENCHMARK(BM_StoreAllWarm)->Unit(benchmark::kMillisecond);

}  // namespace
