// The assistant's captures store listing 2,000 realistic captures: 1,600
// snapshots of the simulated moving light across 40 unit folders, 300
// repair notes and 100 monitor journals of a baseline and 60 polls. Cold:
// a new store, so every file is read and parsed; warm: the same store
// again, so only stamps are checked. Time per listing and peak memory.

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>

#include "veltrix/diagnostics/snapshot/take_snapshot.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/mcp/captures/store.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {

using namespace veltrix;
namespace fs = std::filesystem;
namespace monitor = veltrix::diagnostics::monitor;

constexpr rdm::Uid kController{0x7FF0, 0x00000001};
constexpr rdm::Uid kAura{0x4D50, 0x0A1B2C3D};

struct Folder {
  testing::TempDir dir;
  bool ready = false;
};

Folder& folder() {
  static Folder f;
  if (f.ready) return f;
  rdm::Controller controller(std::make_unique<rdm::sim::SimResponder>(rdm::sim::bench()), kController,
                             std::make_unique<testing::FakeClock>());
  const diagnostics::manufacturer_pids::ManufacturerPids tables;
  const diagnostics::quirks::ProfileLibrary library;
  auto read = diagnostics::take_snapshot_within(controller, kAura, tables, library,
                                                diagnostics::text::Locale(), std::chrono::seconds(300));
  if (!read) return f;
  diagnostics::snapshot::DiagnosticSnapshot snapshot = read->first;
  auto put = [](const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  };
  for (std::uint64_t i = 0; i < 2000; ++i) {
    const fs::path unit = f.dir.path() / ("unit-" + std::to_string(i % 40));
    const std::uint64_t at = 1'766'000'000'000 + i * 600'000;
    snapshot.taken_at_unix_ms = at;
    if (i % 20 < 16) {
      put(unit / (std::to_string(at) + ".json"), json::write_pretty(snapshot));
    } else if (i % 20 < 19) {
      diagnostics::captures::RepairNote note{kAura, at, at + 1, "reseated the fan connector", {}};
      put(unit / (std::to_string(at) + "-note.json"), json::write_pretty(note));
    } else {
      std::string journal = json::write(monitor::StreamLine(monitor::Baseline{snapshot})) + "\n";
      for (int p = 0; p < 60; ++p)
        journal += json::write(monitor::StreamLine(monitor::Poll{{}, std::nullopt, p * 1.0})) + "\n";
      put(unit / (std::to_string(at) + ".jsonl"), journal);
    }
  }
  f.ready = true;
  return f;
}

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
