// A rack's snapshot document (twelve modules, each with sensors and slots,
// and a long parameter list): read from text and from its parsed value, and
// written compact, pretty and as a value, beside nlohmann's parse and dump
// of the same bytes. Reading text should not be slower than nlohmann's parse.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "rack_snapshot.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/json/json.hpp"

namespace {

namespace snapshot = veltrix::findings::snapshot;
namespace json = veltrix::json;
using veltrix::bench::rack;

const std::string& rack_text() {
  static const std::string text = json::write(rack());
  return text;
}

void BM_SnapshotReadText(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(json::read<snapshot::DiagnosticSnapshot>(rack_text()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rack_text().size()));
}
BENCHMARK(BM_SnapshotReadText);

void BM_NlohmannParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(rack_text()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rack_text().size()));
}
BENCHMARK(BM_NlohmannParse);

void BM_SnapshotReadValue(benchmark::State& state) {
  const nlohmann::json value = nlohmann::json::parse(rack_text());
  for (auto _ : state)
    benchmark::DoNotOptimize(json::from_value<snapshot::DiagnosticSnapshot>(value));
}
BENCHMARK(BM_SnapshotReadValue);

void BM_SnapshotWriteCompact(benchmark::State& state) {
  const auto s = rack();
  for (auto _ : state) benchmark::DoNotOptimize(json::write(s));
}
BENCHMARK(BM_SnapshotWriteCompact);

void BM_SnapshotWritePretty(benchmark::State& state) {
  const auto s = rack();
  for (auto _ : state) benchmark::DoNotOptimize(json::write_pretty(s));
}
BENCHMARK(BM_SnapshotWritePretty);

void BM_SnapshotWriteValue(benchmark::State& state) {
  const auto s = rack();
  for (auto _ : state) benchmark::DoNotOptimize(json::to_value(s));
}
BENCHMARK(BM_SnapshotWriteValue);

void BM_NlohmannDump(benchmark::State& state) {
  const nlohmann::json value = nlohmann::json::parse(rack_text());
  for (auto _ : state) benchmark::DoNotOptimize(value.dump());
}
BENCHMARK(BM_NlohmannDump);

}  // namespace
