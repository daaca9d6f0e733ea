// A full snapshot of each bench fixture on the simulated line (the aura, the
// dimmer, the rack with six sub-devices). Reports CPU time per snapshot,
// "requests" (messages sent per snapshot: one per parameter plus deferrals)
// and "repeated" (requests sent again unchanged within one snapshot, apart
// from those after a deferral or an ACK_OVERFLOW part and the queue's
// draining; the goal is 0: a snapshot sends each GET once and reuses its
// answer, so the parameter dump asks nothing an earlier step already read).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "counting_line.hpp"
#include "veltrix/findings/snapshot/take_snapshot.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/repeated_requests.hpp"

namespace {

using namespace veltrix;
using namespace veltrix::rdm;

constexpr Uid kController{0x7FF0, 0x00000001};

void snapshot_of(benchmark::State& state, Uid uid) {
  const findings::manufacturer_pids::ManufacturerPids tables;
  const knowledge::quirks::ProfileLibrary library;
  const text::Locale locale;
  std::size_t requests = 0, repeated = 0, taken = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto transport = std::make_unique<veltrix::bench::CountingLine>(sim::bench());
    auto* counting = transport.get();
    veltrix::testing::RepeatedRequests repeats;
    counting->watch = [&](ByteView request, const std::optional<Bytes>& reply) {
      repeats.watch(request, reply);
    };
    Controller controller(std::move(transport), kController,
                          std::make_unique<testing::FakeClock>());
    state.ResumeTiming();
    auto read = findings::snapshot::take_snapshot_within(controller, uid, tables, library, locale,
                                                  std::chrono::seconds(300));
    if (!read) {
      state.SkipWithError(read.error().message().c_str());
      return;
    }
    benchmark::DoNotOptimize(read->first.rollup);
    requests += counting->messages;
    repeated += repeats.repeated().size();
    ++taken;
  }
  if (taken == 0) return;
  state.counters["requests"] = static_cast<double>(requests) / static_cast<double>(taken);
  state.counters["repeated"] = static_cast<double>(repeated) / static_cast<double>(taken);
}

void BM_SnapshotAura(benchmark::State& state) { snapshot_of(state, Uid{0x4D50, 0x0A1B2C3D}); }
void BM_SnapshotDimmer(benchmark::State& state) { snapshot_of(state, Uid{0x7FF1, 0x42}); }
void BM_SnapshotRack(benchmark::State& state) { snapshot_of(state, Uid{0x7FF1, 0x100}); }

BENCHMARK(BM_SnapshotAura)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotDimmer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotRack)->Unit(benchmark::kMillisecond);

}  // namespace
