// Listing a unit's stored snapshots: a unit folder of 200 snapshots of the
// simulated moving light (one every ten minutes) and a dozen repair notes.
// Every listing reads and parses each document in full and keeps only its
// summary, so this is the time per listing of a unit with a long history.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/findings/snapshot/take_snapshot.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {

using namespace veltrix;
namespace captures = veltrix::stores::captures;

constexpr rdm::Uid kController{0x7FF0, 0x00000001};
constexpr rdm::Uid kAura{0x4D50, 0x0A1B2C3D};

void BM_CapturesSnapshots200(benchmark::State& state) {
  rdm::Controller controller(std::make_unique<rdm::sim::SimResponder>(rdm::sim::bench()), kController,
                             std::make_unique<testing::FakeClock>());
  const findings::manufacturer_pids::ManufacturerPids tables;
  const knowledge::quirks::ProfileLibrary library;
  auto read = findings::snapshot::take_snapshot_within(controller, kAura, tables, library, text::Locale(),
                                                std::chrono::seconds(300));
  if (!read) {
    state.SkipWithError(read.error().message().c_str());
    return;
  }
  testing::TempDir dir;
  const captures::Captures store(dir.path());
  findings::snapshot::DiagnosticSnapshot snapshot = read->first;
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
