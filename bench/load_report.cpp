// A large load report (hundreds of sensor movements and events) written as
// compact text straight from the record, written through the in-memory value
// (built, then printed), and read back from text. The direct writer is what
// every text answer and journal line uses and should stay clearly the faster
// of the two ways of writing.

#include <benchmark/benchmark.h>

#include <string>

#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/json/json.hpp"

namespace {

namespace load = veltrix::tasks::load;
namespace json = veltrix::json;
using veltrix::findings::assess::Severity;

load::LoadReport large_report() {
  const veltrix::text::Locale en;
  load::LoadReport r;
  r.uid = veltrix::rdm::Uid{0x7FF1, 0x42};
  r.model = "Dimmer rack 48";
  r.level = 255;
  r.hold.slots = 512;
  r.held_s = 120.0;
  r.polls = 120;
  r.round_trip = veltrix::tasks::poll::RoundTrip{120, 800, 950, 1400, 2100};
  for (int i = 0; i < 400; ++i) {
    const double before = 20.0 + i * 0.25;
    r.movements.push_back({static_cast<std::uint16_t>(i / 8), static_cast<std::uint8_t>(i % 8),
                           "Module temp " + std::to_string(i), "C", before, before + 7.5,
                           before + 9.0, 7.5, i % 3 != 0, Severity::Ok,
                           i % 5 == 0 ? Severity::Warning : Severity::Ok});
  }
  for (int i = 0; i < 300; ++i) {
    r.events.push_back(veltrix::tasks::poll::Event::record(
        1'700'000'000'000 + i * 400,
        veltrix::tasks::poll::ConfigChanged{"start_address", std::to_string(i), std::to_string(i + 1)}, en));
  }
  r.summary = veltrix::text::Sentence("load-moved", {}, "Something moved.");
  return r;
}

void BM_LoadReportWriteDirect(benchmark::State& state) {
  const load::LoadReport r = large_report();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = json::write(r);
    bytes += text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_LoadReportWriteDirect);

void BM_LoadReportWriteThroughValue(benchmark::State& state) {
  const load::LoadReport r = large_report();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = json::to_value(r).dump();
    bytes += text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_LoadReportWriteThroughValue);

void BM_LoadReportRead(benchmark::State& state) {
  const std::string text = json::write(large_report());
  for (auto _ : state) {
    auto r = json::read<load::LoadReport>(text);
    if (!r) state.SkipWithError(r.error().message().c_str());
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadReportRead);

}  // namespace
