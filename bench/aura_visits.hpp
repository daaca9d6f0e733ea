#pragma once
// A unit folder of the simulated moving light with a long history, for the
// repair sheet's benchmarks: `visits` stored snapshots, one every ten
// minutes, a repair note every sixteenth, and with `finishes` a finish record
// after every tenth visit but the last (so the latest repair is the last few
// visits; without, it is every visit).
//
//   if (!veltrix::bench::store_aura_visits(captures::Captures(folder), 10000, true, state)) return;

#include <benchmark/benchmark.h>

#include <cstdint>

#include "aura_snapshot.hpp"
#include "veltrix/findings/finish/finish_record.hpp"
#include "veltrix/stores/captures/captures.hpp"

namespace veltrix::bench {

// Whether every file was stored; else the run is skipped, saying which failed.
inline bool store_aura_visits(const stores::captures::Captures& store, std::int64_t visits, bool finishes,
                              benchmark::State& state) {
  auto read = aura_snapshot(state);
  if (!read) return false;
  findings::snapshot::DiagnosticSnapshot snapshot = *read;
  for (std::int64_t i = 0; i < visits; ++i) {
    snapshot.taken_at_unix_ms = 1'766'000'000'000 + static_cast<std::uint64_t>(i) * 600'000;
    if (!store.save_snapshot(snapshot)) {
      state.SkipWithError("could not store a snapshot");
      return false;
    }
    if (i % 16 == 0 && !store.add_note(kAura, snapshot.taken_at_unix_ms, "reseated the fan connector")) {
      state.SkipWithError("could not store a note");
      return false;
    }
    if (finishes && i % 10 == 9 && i + 1 < visits) {
      findings::finish::FinishRecord finish;
      finish.uid = kAura;
      finish.finished_at_unix_ms = snapshot.taken_at_unix_ms;
      if (!store.save_finish(finish)) {
        state.SkipWithError("could not store a finish");
        return false;
      }
    }
  }
  return true;
}

}  // namespace veltrix::bench
