// The repair sheet of a unit with a long history: a unit folder of 1 and of
// 10,000 stored snapshots of the simulated moving light (one visit every ten
// minutes, a finish record after every tenth, so the latest repair is the
// last few visits; or none, so the latest repair is every visit), with a
// repair note now and then. RepairSheet is the
// sheet as the bench writes it (each stored snapshot read once, the latest
// repair's reports kept); RepairSheetEveryReport is the same sheet built
// from every report read whole, as it was built before, for reference.
// Reports "peak_mib" (the resident high-water mark's growth over one
// sheet, the worst), "visits" and "finishes" (1: a finish record after
// every tenth visit). Goals: the sheet of 10,000 visits, with or without
// finish records, within 1.5 s of the sheet of one, under 150 MiB.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

#include "aura_snapshot.hpp"
#include "aura_visits.hpp"
#include "peak_memory.hpp"
#include "veltrix/knowledge/quirks/as_known.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/tasks/repair_sheet/build.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {

using namespace veltrix;
namespace captures = veltrix::stores::captures;

using veltrix::bench::kAura;

// A store of `visits` snapshots of the moving light, with or without finish
// records, made once per size.
const captures::Captures* store_of(std::int64_t visits, bool finishes, benchmark::State& state) {
  static std::map<std::pair<std::int64_t, bool>, std::unique_ptr<testing::TempDir>> dirs;
  static std::map<std::pair<std::int64_t, bool>, captures::Captures> stores;
  const std::pair made(visits, finishes);
  if (const auto found = stores.find(made); found != stores.end()) return &found->second;
  auto dir = std::make_unique<testing::TempDir>();
  const captures::Captures store(dir->path());
  if (!veltrix::bench::store_aura_visits(store, visits, finishes, state)) return nullptr;
  dirs.emplace(made, std::move(dir));
  return &stores.emplace(made, store).first->second;
}

// The sheet built from every stored report read whole.
std::optional<tasks::repair_sheet::RepairSheet> every_report_sheet(const captures::Captures& store,
                                                                   const knowledge::quirks::ProfileLibrary& models) {
  const text::Locale locale;
  tasks::repair_sheet::UnitCaptures every = tasks::repair_sheet::gather(store, kAura);
  for (auto& report : every.reports) {
    const auto quirks = knowledge::quirks::known_quirks(report, models, locale);
    report = knowledge::quirks::as_known(std::move(report), quirks, locale);
  }
  auto sheet = tasks::repair_sheet::build(every, std::nullopt, 1'800'000'000'000, locale);
  if (sheet) tasks::repair_sheet::set_lifetime(*sheet, every.reports, models, locale);
  return sheet;
}

template <bool kEveryReport>
void sheet_of(benchmark::State& state) {
  const captures::Captures* store = store_of(state.range(0), state.range(1) != 0, state);
  if (!store) return;
  const knowledge::quirks::ProfileLibrary models;
  // Once untimed, so that every row reads a store whose files the system has settled.
  if (!(kEveryReport ? every_report_sheet(*store, models)
                     : tasks::repair_sheet::repair_sheet(*store, kAura, std::nullopt, models, text::Locale())))
    return state.SkipWithError("no sheet");
  double peak = 0;
  for (auto _ : state) {
    veltrix::bench::reset_peak();
    const double before = veltrix::bench::status_mib("VmRSS");
    auto sheet = kEveryReport ? every_report_sheet(*store, models)
                              : tasks::repair_sheet::repair_sheet(*store, kAura, std::nullopt, models, text::Locale());
    if (!sheet) return state.SkipWithError("no sheet");
    benchmark::DoNotOptimize(sheet);
    peak = std::max(peak, veltrix::bench::status_mib("VmHWM") - before);
  }
  state.counters["peak_mib"] = peak;
  state.counters["visits"] = static_cast<double>(state.range(0));
  state.counters["finishes"] = static_cast<double>(state.range(1));
}

void RepairSheet(benchmark::State& state) { sheet_of<false>(state); }
BENCHMARK(RepairSheet)
    ->Args({1, 1})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
void RepairSheetEveryReport(benchmark::State& state) { sheet_of<true>(state); }
BENCHMARK(RepairSheetEveryReport)->Args({10000, 1})->Args({10000, 0})->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
