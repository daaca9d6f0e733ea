// Opening a wire log for viewing: a log just under the viewer's 64 MiB cap
// (about 290,000 request/reply exchanges) read by read_wire_log_within, beside
// nlohmann::json::parse of the same lines in the same run. The reader should
// not be slower. "peak_rss_mib" is the process's peak resident size after
// the runs (the file's text and the exchanges are held at once).

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "veltrix/state/wire/wire_log.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {

using namespace veltrix;

struct Log {
  testing::TempDir dir;
  std::filesystem::path path = dir.path() / "bench-wire.jsonl";
  std::string text;

  Log() {
    veltrix::state::wire::WireHeader header{1'766'000'000'000, rdm::Uid{0x7FF0, 1}, false, rdm::PortAddress::from_value(1)};
    text = json::write(veltrix::state::wire::WireHeaderLine{header}) + "\n";
    rdm::wire::Exchange e;
    e.elapsed_us = 1800;
    e.request = {0xCC, 0x01, 0x18, 0x4D, 0x50, 0x0A, 0x1B, 0x2C, 0x3D, 0x7F, 0xF0, 0x00, 0x00,
                 0x00, 0x01, 0x00, 0x00, 0x00, 0x20, 0x00, 0x60, 0x00, 0x04, 0x2F};
    e.reply = rdm::wire::Bytes(e.request.begin(), e.request.end());
    e.reply->resize(56, 0x41);
    for (std::uint64_t i = 0; text.size() < veltrix::state::wire::kWireViewCap - 400; ++i) {
      e.at_us = i * 2500;
      text += json::write(e);
      text += '\n';
    }
    std::ofstream(path, std::ios::binary) << text;
  }
};

const Log& log() {
  static const Log l;
  return l;
}

void peak(benchmark::State& state) {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mib"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ReadWireLogWithin64MiB(benchmark::State& state) {
  const Log& l = log();
  std::size_t n = 0;
  for (auto _ : state) {
    auto read = veltrix::state::wire::read_wire_log_within(l.path, veltrix::state::wire::kWireViewCap);
    if (!read) {
      state.SkipWithError(read.error().message().c_str());
      return;
    }
    n = read->exchanges.size();
  }
  state.counters["exchanges"] = static_cast<double>(n);
  peak(state);
}

void BM_NlohmannParseSameLines(benchmark::State& state) {
  const Log& l = log();
  std::size_t n = 0;
  for (auto _ : state) {
    std::vector<nlohmann::json> values;
    std::string_view rest = l.text;
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      values.push_back(nlohmann::json::parse(rest.substr(0, end)));
      rest.remove_prefix(end + 1);
    }
    n = values.size();
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["lines"] = static_cast<double>(n);
  peak(state);
}

BENCHMARK(BM_ReadWireLogWithin64MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParseSameLines)->Unit(benchmark::kMillisecond);

}  // namespace
