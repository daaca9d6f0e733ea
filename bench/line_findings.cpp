// A line's findings on lines of 64, 256 and 1,024 units laid out as the
// simulated bench's (a moving head on slots 1-25 or 1-14, a dimmer on
// 137-140, a rack of six one-slot modules on 1-6, in turn): WholeLine judges
// the whole line at once, as every read asked of it before; KeptRead is one
// unit read again as it was (a rack's, the unit in most pairs) with the
// findings kept up to date, as a read asks of it now, and KeptReadAnew the
// same unit read with another address, its pairs gone and back in turn.
// Goal: KeptRead about the same on any line; KeptReadAnew grows only with the
// findings the unit takes part in (on this line every rack overlaps every
// head and every other rack, so the line's findings grow as its square).
// All report "findings", the line's number of findings.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "veltrix/findings/line/kept_line_findings.hpp"
#include "veltrix/findings/line/line_findings.hpp"

namespace {

using veltrix::findings::line::KeptLineFindings;
using veltrix::findings::snapshot::DiagnosticSnapshot;

std::shared_ptr<DiagnosticSnapshot> unit_of(int at) {
  auto s = std::make_shared<DiagnosticSnapshot>();
  s->identity.info.software_version_id = 1;
  switch (at % 3) {
    case 0:
      s->uid = veltrix::rdm::Uid{0x4D50, static_cast<std::uint32_t>(0x0A1B2C3D + at)};
      s->identity.info.model_id = 0x0110;
      s->identity.model_description = veltrix::rdm::pid::text::Text{"MAC Aura", std::nullopt};
      s->config.start_address = 1;
      s->config.personality = at == 0 ? 2 : 1;
      s->config.footprint = at == 0 ? 25 : 14;
      break;
    case 1:
      s->uid = veltrix::rdm::Uid{0x7FF1, static_cast<std::uint32_t>(0x42 + at)};
      s->identity.info.model_id = 0x0042;
      s->identity.model_description = veltrix::rdm::pid::text::Text{"Sim Dimmer 4ch", std::nullopt};
      s->config.start_address = 137;
      s->config.personality = 1;
      s->config.footprint = 4;
      break;
    default:
      s->uid = veltrix::rdm::Uid{0x7FF1, static_cast<std::uint32_t>(0x100 + at)};
      s->identity.info.model_id = 0x0060;
      s->identity.model_description = veltrix::rdm::pid::text::Text{"Sim Rack 6", std::nullopt};
      s->config.start_address = 0xFFFF;
      for (std::uint16_t n = 1; n <= 6; ++n) {
        veltrix::findings::snapshot::SubDeviceReport module;
        module.number = n;
        module.config.start_address = n;
        module.config.footprint = 1;
        s->sub_devices.push_back(module);
      }
  }
  s->identity.uid = s->uid;
  return s;
}

std::vector<KeptLineFindings::Unit> line_of(int count) {
  std::vector<KeptLineFindings::Unit> line;
  for (int at = 0; at < count; ++at) line.push_back(unit_of(at));
  return line;
}

void WholeLine(benchmark::State& state) {
  const auto line = line_of(static_cast<int>(state.range(0)));
  std::vector<const DiagnosticSnapshot*> units;
  for (const auto& unit : line) units.push_back(unit.get());
  const veltrix::text::Locale locale;
  std::size_t found = 0;
  for (auto _ : state) {
    auto findings = veltrix::findings::line::line_findings(
        std::span<const DiagnosticSnapshot* const>(units), locale);
    found = findings.size();
    benchmark::DoNotOptimize(findings);
  }
  state.counters["findings"] = static_cast<double>(found);
}
BENCHMARK(WholeLine)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

void KeptRead(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto line = line_of(count);
  KeptLineFindings kept{veltrix::text::Locale{}};
  kept.update(line);
  // A rack in the middle of the line, read again: a new snapshot of it.
  const int rack = count / 2 - (count / 2) % 3 + 2;
  for (auto _ : state) {
    line[static_cast<std::size_t>(rack)] = unit_of(rack);
    benchmark::DoNotOptimize(kept.update(line));
  }
  state.counters["findings"] = static_cast<double>(kept.findings().size());
}
BENCHMARK(KeptRead)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

void KeptReadAnew(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto line = line_of(count);
  KeptLineFindings kept{veltrix::text::Locale{}};
  kept.update(line);
  const int rack = count / 2 - (count / 2) % 3 + 2;
  bool apart = false;
  for (auto _ : state) {
    auto anew = unit_of(rack);
    apart = !apart;
    if (apart)
      for (auto& module : anew->sub_devices) module.config.start_address = static_cast<std::uint16_t>(400 + module.number);
    line[static_cast<std::size_t>(rack)] = anew;
    benchmark::DoNotOptimize(kept.update(line));
  }
  state.counters["findings"] = static_cast<double>(kept.findings().size());
}
BENCHMARK(KeptReadAnew)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
