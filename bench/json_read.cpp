// Reading a large record document: the toolkit's reader (straight into the
// records, one pass) against nlohmann::json::parse of the same bytes (a DOM
// only). Both report bytes per second; the toolkit should not be slower.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"

namespace bench_records {

namespace json = veltrix::json;

enum class Level { Ok, Warning, Error };

struct Sample {
  std::uint8_t sensor = 0;
  std::string name;
  std::optional<std::int16_t> present;
  std::optional<std::int16_t> lowest;
  std::optional<std::int16_t> highest;
  double scaled = 0;
  Level level = Level::Ok;
  std::vector<std::string> notes;
};

struct Unit {
  std::uint64_t taken_at_unix_ms = 0;
  std::string uid;
  std::optional<std::string> manufacturer;
  bool stuck = false;
  std::vector<Sample> samples;
  std::vector<std::uint16_t> parameters;
};

const json::Codec& json_codec(const Level*) {
  static const json::Enumeration<Level> e(
      "Level", "", {{Level::Ok, "ok"}, {Level::Warning, "warning"}, {Level::Error, "error"}});
  return e;
}
const json::Codec& json_codec(const Sample*) {
  static const auto r = json::Record<Sample>("Sample")
                            .field("sensor", &Sample::sensor)
                            .field("name", &Sample::name)
                            .field("present", &Sample::present)
                            .field("lowest", &Sample::lowest)
                            .field("highest", &Sample::highest)
                            .field("scaled", &Sample::scaled)
                            .field("level", &Sample::level)
                            .field("notes", &Sample::notes)
                            .defaulted();
  return r;
}
const json::Codec& json_codec(const Unit*) {
  static const auto r = json::Record<Unit>("Unit")
                            .field("taken_at_unix_ms", &Unit::taken_at_unix_ms)
                            .field("uid", &Unit::uid)
                            .field("manufacturer", &Unit::manufacturer)
                            .omit_when_none()
                            .field("stuck", &Unit::stuck)
                            .defaulted()
                            .field("samples", &Unit::samples)
                            .field("parameters", &Unit::parameters);
  return r;
}

std::string document() {
  std::vector<Unit> units;
  for (int u = 0; u < 400; ++u) {
    Unit unit;
    unit.taken_at_unix_ms = 1700000000000ULL + static_cast<std::uint64_t>(u);
    unit.uid = "7FF0:" + std::to_string(10000000 + u);
    if (u % 3) unit.manufacturer = "Example Lighting \"Pro\" \xc3\xa9";
    for (int s = 0; s < 24; ++s) {
      Sample x;
      x.sensor = static_cast<std::uint8_t>(s);
      x.name = "Sensor " + std::to_string(s) + " temperature\tzone";
      x.present = static_cast<std::int16_t>(s * 7 - 40);
      if (s % 2) x.lowest = -40;
      x.highest = 120;
      x.scaled = s * 0.125 + 1e-7 * u;
      x.level = static_cast<Level>(s % 3);
      if (s % 5 == 0) x.notes = {"recalibrated", "fan swapped"};
      unit.samples.push_back(std::move(x));
    }
    for (int p = 0; p < 60; ++p)
      unit.parameters.push_back(static_cast<std::uint16_t>(0x8000 + p * 37));
    units.push_back(std::move(unit));
  }
  return json::write_pretty(units);
}

const std::string& shared_document() {
  static const std::string doc = document();
  return doc;
}

}  // namespace bench_records

static void BM_ToolkitRead(benchmark::State& state) {
  const std::string& doc = bench_records::shared_document();
  for (auto _ : state) {
    auto r = veltrix::json::read<std::vector<bench_records::Unit>>(doc);
    if (!r) state.SkipWithError(r.error().message().c_str());
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
  state.counters["document_bytes"] = static_cast<double>(doc.size());
}
BENCHMARK(BM_ToolkitRead)->Unit(benchmark::kMillisecond);

static void BM_NlohmannParse(benchmark::State& state) {
  const std::string& doc = bench_records::shared_document();
  for (auto _ : state) {
    auto v = nlohmann::json::parse(doc);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

static void BM_ToolkitParse(benchmark::State& state) {
  const std::string& doc = bench_records::shared_document();
  for (auto _ : state) {
    auto v = veltrix::json::parse(doc);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ToolkitParse)->Unit(benchmark::kMillisecond);
