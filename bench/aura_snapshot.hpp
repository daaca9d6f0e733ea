#pragma once
// The simulated moving light's snapshot, read off the simulated bench, for
// benchmarks that store it many times.
//
//   auto snapshot = veltrix::bench::aura_snapshot(state);   // none: the run is skipped

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>

#include "veltrix/findings/snapshot/take_snapshot.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/testing/fake_clock.hpp"

namespace veltrix::bench {

inline constexpr rdm::Uid kAura{0x4D50, 0x0A1B2C3D};

// The moving light's snapshot; none, with the run skipped, when it does not read.
inline std::optional<findings::snapshot::DiagnosticSnapshot> aura_snapshot(benchmark::State& state) {
  rdm::Controller controller(std::make_unique<rdm::sim::SimResponder>(rdm::sim::bench()),
                             rdm::Uid{0x7FF0, 0x00000001}, std::make_unique<testing::FakeClock>());
  const findings::manufacturer_pids::ManufacturerPids tables;
  const knowledge::quirks::ProfileLibrary library;
  auto read = findings::snapshot::take_snapshot_within(controller, kAura, tables, library, text::Locale(),
                                                       std::chrono::seconds(300));
  if (!read) {
    state.SkipWithError(read.error().message().c_str());
    return std::nullopt;
  }
  return read->first;
}

}  // namespace veltrix::bench
