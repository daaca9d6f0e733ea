// Reading a forwarded scan answer: the desktop application's {"report": …}
// for a line of many units, each with its whole snapshot, read strictly into
// a ScanReport as the standalone server does, at 1, 2, 4 and 8 MiB of text.
// Reports MB/s (bytes_per_second) and the process's peak resident memory
// beside the size of the text, which should stay a small multiple of it.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "veltrix/tasks/scan/scan.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/mcp/line/forward_line.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/testing/fake_clock.hpp"

namespace {

namespace scan = veltrix::tasks::scan;

// A real scan of the simulated bench, its units repeated under fresh UIDs
// until the answer's text reaches `bytes`.
std::string answer_of(std::size_t bytes) {
  veltrix::rdm::Controller controller(
      std::make_unique<veltrix::rdm::sim::SimResponder>(veltrix::rdm::sim::bench()),
      veltrix::rdm::Uid{0x7FF0, 1}, std::make_unique<veltrix::testing::FakeClock>());
  const veltrix::tasks::chosen::Chosen chosen;
  const veltrix::knowledge::quirks::ProfileLibrary models;
  const veltrix::findings::manufacturer_pids::ManufacturerPids tables;
  const veltrix::text::Locale locale;
  const scan::ScanLine line{nullptr, chosen, models, tables, locale, nullptr};
  auto scanned = scan::scan_within(controller, line, scan::ScanRequest{});
  if (!scanned || scanned->scanned.empty()) return {};
  scan::ScanReport report = *scanned;
  const auto units = scanned->scanned;
  std::uint32_t next = 0x1000;
  for (;;) {
    const std::string text = "{\"report\":" + veltrix::json::write(report) + "}";
    if (text.size() >= bytes) return text;
    // Grow by about what is missing, in whole units.
    const std::size_t per_unit = text.size() / report.scanned.size();
    std::size_t add = (bytes - text.size()) / per_unit + 1;
    while (add-- > 0) {
      auto unit = units[next % units.size()];
      unit.uid = veltrix::rdm::Uid{0x7FF1, next};
      unit.snapshot.uid = unit.uid;
      ++next;
      report.discovered.push_back(unit.uid);
      report.scanned.push_back(std::move(unit));
    }
  }
}

void BM_ReadForwardedScan(benchmark::State& state) {
  const std::string text = answer_of(static_cast<std::size_t>(state.range(0)) << 20);
  if (text.empty()) {
    state.SkipWithError("the simulated scan failed");
    return;
  }
  std::size_t units = 0;
  for (auto _ : state) {
    auto report = veltrix::mcp::line::read_answer<scan::ScanReport>(text);
    if (!report) {
      state.SkipWithError(report.error().c_str());
      return;
    }
    units = report->scanned.size();
    benchmark::DoNotOptimize(report);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const double peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
  const double text_mib = static_cast<double>(text.size()) / (1 << 20);
  state.counters["text_MiB"] = text_mib;
  state.counters["units"] = static_cast<double>(units);
  state.counters["peak_rss_MiB"] = peak_mib;
  state.counters["peak_per_text"] = peak_mib / text_mib;
}
BENCHMARK(BM_ReadForwardedScan)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
