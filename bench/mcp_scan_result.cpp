// The answer of the scan tool over a line of 32 racks: a ScanResult whose
// listings each carry a full snapshot (twelve modules with sensors and slots,
// forty parameters). It is written once as a value and then as the text item
// and structured content of the tool result (tool_result_of), the road every
// scan answer takes; also the value alone and its text alone. Counters: the size of the tool
// result and the peak resident memory of writing it, as a whole and as growth
// over what the process held before (Linux /proc/self/clear_refs).

#include <benchmark/benchmark.h>

#include <string>

#include "peak_memory.hpp"
#include "rack_snapshot.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/mcp/server/scan_records.hpp"

namespace {

namespace server = veltrix::mcp::server;
namespace json = veltrix::json;
using veltrix::findings::assess::Severity;

constexpr int kUnits = 32;

server::ScanResult scan_of_racks() {
  server::ScanResult r;
  r.line = "Art-Net 2:0:0 via 10.0.0.20";
  r.worst = Severity::Warning;
  for (int i = 0; i < kUnits; ++i) {
    auto s = veltrix::bench::rack();
    s.uid = {0x4D50, static_cast<std::uint32_t>(0x1001 + i)};
    s.identity.uid = s.uid;
    s.taken_at_unix_ms += static_cast<std::uint64_t>(i) * 1000;
    server::ScanListing listing;
    listing.uid = s.uid.to_string();
    listing.model = "Dimmer rack 12";
    listing.device_label = "Rack " + std::to_string(i + 1);
    listing.rollup = Severity::Warning;
    listing.issues = {{Severity::Warning, "sensor-high", "Module temperature 3 is at 81 °C."}};
    listing.path = "~/.local/share/Veltrix/captures/" + s.uid.to_string() + "/snapshot.json";
    listing.snapshot = std::move(s);
    r.discovered.push_back(listing.uid);
    r.scanned.push_back(std::move(listing));
  }
  return r;
}

void BM_ScanResultToolResult(benchmark::State& state) {
  const server::ScanResult result = scan_of_racks();
  for (auto _ : state) benchmark::DoNotOptimize(server::tool_result_of(result));

  // Once more, untimed, for its size and peak memory.
  const bool measured = veltrix::bench::reset_peak();
  const double before = veltrix::bench::status_mib("VmRSS");
  const auto answer = server::tool_result_of(result);
  const double peak = veltrix::bench::status_mib("VmHWM");
  if (!answer) {
    state.SkipWithError("the result did not write");
    return;
  }
  state.counters["units"] = kUnits;
  state.counters["result_KiB"] = static_cast<double>(answer->size()) / 1024.0;
  if (measured) {
    state.counters["peak_rss_MiB"] = peak;
    state.counters["peak_growth_MiB"] = peak - before;
  }
}
BENCHMARK(BM_ScanResultToolResult)->Unit(benchmark::kMillisecond);

void BM_ScanResultValue(benchmark::State& state) {
  const server::ScanResult result = scan_of_racks();
  for (auto _ : state) benchmark::DoNotOptimize(json::to_value(result));
}
BENCHMARK(BM_ScanResultValue)->Unit(benchmark::kMillisecond);

void BM_ScanResultText(benchmark::State& state) {
  const nlohmann::json value = json::to_value(scan_of_racks());
  for (auto _ : state) benchmark::DoNotOptimize(json::write(value));
}
BENCHMARK(BM_ScanResultText)->Unit(benchmark::kMillisecond);

}  // namespace
