// The assistant's reading tools over a warm captures store. `history` of a
// unit with 200 snapshots of the simulated moving light, 50 repair notes,
// 20 monitor journals and 20 load runs (time per call); resources/list over
// 2,000 captures of 40 units (time per listing).

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>

#include "veltrix/diagnostics/snapshot/take_snapshot.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {

using namespace veltrix;
namespace fs = std::filesystem;
namespace monitor = veltrix::diagnostics::monitor;

constexpr rdm::Uid kController{0x7FF0, 0x00000001};
constexpr rdm::Uid kAura{0x4D50, 0x0A1B2C3D};
constexpr std::uint64_t kStart = 1'766'000'000'000;

void put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

std::optional<diagnostics::snapshot::DiagnosticSnapshot> aura() {
  rdm::Controller controller(std::make_unique<rdm::sim::SimResponder>(rdm::sim::bench()), kController,
                             std::make_unique<testing::FakeClock>());
  const diagnostics::manufacturer_pids::ManufacturerPids tables;
  const diagnostics::quirks::ProfileLibrary library;
  auto read = diagnostics::take_snapshot_within(controller, kAura, tables, library,
                                                diagnostics::text::Locale(), std::chrono::seconds(300));
  if (!read) return std::nullopt;
  return read->first;
}

std::string journal(const diagnostics::snapshot::DiagnosticSnapshot& baseline, int polls) {
  std::string text = json::write(monitor::StreamLine(monitor::Baseline{baseline})) + "\n";
  for (int p = 0; p < polls; ++p)
    text += json::write(monitor::StreamLine(monitor::Poll{{}, std::nullopt, p * 1.0})) + "\n";
  return text;
}

struct Folder {
  testing::TempDir dir;
  bool ready = false;
};

// One unit's history: 200 snapshots a day apart, a note, session and load
// run against some of them.
Folder& unit_folder() {
  static Folder f;
  if (f.ready) return f;
  auto snapshot = aura();
  if (!snapshot) return f;
  const fs::path unit = f.dir.path() / kAura.to_string();
  for (std::uint64_t i = 0; i < 200; ++i) {
    const std::uint64_t at = kStart + i * 86'400'000;
    snapshot->taken_at_unix_ms = at;
    snapshot->counters.device_hours = static_cast<std::uint32_t>(1'000 + i * 8);
    put(unit / (std::to_string(at) + ".json"), json::write_pretty(*snapshot));
    if (i % 4 == 0) {
      diagnostics::captures::RepairNote note{kAura, at, at + 1, "reseated the fan connector", {}};
      put(unit / (std::to_string(at) + "-note.json"), json::write_pretty(note));
    }
    if (i % 10 == 0) {
      snapshot->taken_at_unix_ms = at + 1'000;
      put(unit / (std::to_string(at) + "-monitor.jsonl"), journal(*snapshot, 60));
      diagnostics::load::LoadReport load;
      load.uid = kAura;
      load.started_ms = at + 2'000;
      load.ended_ms = at + 32'000;
      load.held_s = 30;
      put(unit / (std::to_string(at) + "-load.json"), json::write_pretty(load));
    }
  }
  f.ready = true;
  return f;
}

// 2,000 captures: 1,600 snapshots, 300 notes, 100 journals over 40 units.
Folder& many_folder() {
  static Folder f;
  if (f.ready) return f;
  auto snapshot = aura();
  if (!snapshot) return f;
  for (std::uint64_t i = 0; i < 2000; ++i) {
    const fs::path unit = f.dir.path() / ("unit-" + std::to_string(i % 40));
    const std::uint64_t at = kStart + i * 600'000;
    snapshot->taken_at_unix_ms = at;
    if (i % 20 < 16) {
      put(unit / (std::to_string(at) + ".json"), json::write_pretty(*snapshot));
    } else if (i % 20 < 19) {
      diagnostics::captures::RepairNote note{kAura, at, at + 1, "reseated the fan connector", {}};
      put(unit / (std::to_string(at) + "-note.json"), json::write_pretty(note));
    } else {
      put(unit / (std::to_string(at) + ".jsonl"), journal(*snapshot, 60));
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
  Folder& f = many_folder();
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
