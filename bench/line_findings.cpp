// A line's findings on lines of 64, 256 and 1,024 units, on two layouts of
// the bench's three kinds (a moving head on 14 slots, 25 for the first, a
// dimmer on 4, a rack of six one-slot modules, in turn): "crowded" as the
// simulated bench's line lays them out, every head on 1-14, every dimmer on
// 137-140, every rack on 1-6 (every rack overlaps every head and every other
// rack, so the line's findings grow as its square); "patched" as a rig is,
// each unit on the slots after the last, a universe of 512 slots after
// another, one unit in 32 on its predecessor's slots. WholeLine judges the
// whole line at once, as every read asked of it before; KeptRead is one unit
// read again as it was (a rack's, the unit in most pairs) with the findings
// kept up to date, as a read asks of it now, and KeptReadAnew the same unit
// read with another address, its pairs gone and back in turn. KeptWhole
// keeps a line read whole at once, as the engine's read of a line judges it
// once its units are read; KeptReadInTurn the same line read one unit after
// another, each read's findings kept up to date with the splices that say
// what changed, as the window's read of the line asks after each unit.
// Goal: KeptReadInTurn about KeptWhole's.
// Goal: KeptRead about the same on any line; KeptReadAnew grows only with the
// findings the unit takes part in; on the patched line the memory per unit
// flat from 64 to 1,024.
// All report "findings", the line's number of findings, and the heap held
// per unit: by the findings judged whole ("whole_kib_per_unit"), by the kept
// line ("kept_kib_per_unit", its findings included).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "veltrix/findings/line/kept_line_findings.hpp"
#include "veltrix/findings/line/line_findings.hpp"
#include "peak_memory.hpp"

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

// The slots each kind takes.
int footprint_of(int at) { return at % 3 == 0 ? (at == 0 ? 25 : 14) : at % 3 == 1 ? 4 : 6; }

// The unit at `at` of the patched line: on `address` of `universe`.
std::shared_ptr<DiagnosticSnapshot> patched(int at, std::uint16_t universe, std::uint16_t address) {
  auto s = unit_of(at);
  s->universe = veltrix::rdm::PortAddress::from_value(universe);
  if (s->sub_devices.empty()) {
    s->config.start_address = address;
  } else {
    for (auto& module : s->sub_devices)
      module.config.start_address = static_cast<std::uint16_t>(address + module.number - 1);
  }
  return s;
}

std::vector<KeptLineFindings::Unit> line_of(int count, bool patched_line) {
  std::vector<KeptLineFindings::Unit> line;
  std::uint16_t universe = 1;
  int next = 1, last = 1;
  for (int at = 0; at < count; ++at) {
    if (!patched_line) {
      line.push_back(unit_of(at));
      continue;
    }
    const int slots = footprint_of(at);
    if (next + slots - 1 > 512) {
      ++universe;
      next = 1;
    }
    const int address = at % 32 == 31 ? last : next;
    line.push_back(patched(at, universe, static_cast<std::uint16_t>(address)));
    last = address;
    next = std::max(next, address + slots);
  }
  return line;
}

double kib_per_unit(double mib, int units) { return mib * 1024.0 / static_cast<double>(units); }

void WholeLine(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const auto line = line_of(count, state.range(1) != 0);
  std::vector<const DiagnosticSnapshot*> units;
  for (const auto& unit : line) units.push_back(unit.get());
  const veltrix::text::Locale locale;
  std::size_t found = 0;
  double held = 0;
  for (auto _ : state) {
    const double before = veltrix::bench::heap_mib();
    auto findings = veltrix::findings::line::line_findings(
        std::span<const DiagnosticSnapshot* const>(units), locale);
    held = veltrix::bench::heap_mib() - before;
    found = findings.size();
    benchmark::DoNotOptimize(findings);
  }
  state.counters["findings"] = static_cast<double>(found);
  state.counters["whole_kib_per_unit"] = kib_per_unit(held, count);
}

// The lines, crowded and patched, of 64, 256 and 1,024 units.
void Lines(benchmark::internal::Benchmark* b) {
  b->ArgNames({"units", "patched"})->ArgsProduct({{64, 256, 1024}, {0, 1}})->Unit(benchmark::kMillisecond);
}
BENCHMARK(WholeLine)->Apply(Lines);

// A kept line of `line`, and the heap it holds.
double keep(KeptLineFindings& kept, const std::vector<KeptLineFindings::Unit>& line) {
  const double before = veltrix::bench::heap_mib();
  kept.update(line);
  return veltrix::bench::heap_mib() - before;
}

// The rack nearest the middle of the line.
int middle_rack(int count) { return count / 2 - (count / 2) % 3 + 2; }

void KeptRead(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto line = line_of(count, state.range(1) != 0);
  KeptLineFindings kept{veltrix::text::Locale{}};
  const double held = keep(kept, line);
  // A rack in the middle of the line, read again: a new snapshot of it.
  const auto rack = static_cast<std::size_t>(middle_rack(count));
  for (auto _ : state) {
    line[rack] = std::make_shared<DiagnosticSnapshot>(*line[rack]);
    benchmark::DoNotOptimize(kept.update(line));
  }
  state.counters["findings"] = static_cast<double>(kept.findings().size());
  state.counters["kept_kib_per_unit"] = kib_per_unit(held, count);
}
BENCHMARK(KeptRead)->Apply(Lines);

void KeptReadAnew(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto line = line_of(count, state.range(1) != 0);
  KeptLineFindings kept{veltrix::text::Locale{}};
  const double held = keep(kept, line);
  const auto rack = static_cast<std::size_t>(middle_rack(count));
  const auto as_read = line[rack];
  // Moved onto slots 400-405 and back: on the patched line onto another
  // unit's slots of its universe.
  auto moved = std::make_shared<DiagnosticSnapshot>(*as_read);
  for (auto& module : moved->sub_devices) module.config.start_address = static_cast<std::uint16_t>(399 + module.number);
  bool apart = false;
  for (auto _ : state) {
    apart = !apart;
    line[rack] = std::make_shared<DiagnosticSnapshot>(apart ? *moved : *as_read);
    benchmark::DoNotOptimize(kept.update(line));
  }
  state.counters["findings"] = static_cast<double>(kept.findings().size());
  state.counters["kept_kib_per_unit"] = kib_per_unit(held, count);
}
BENCHMARK(KeptReadAnew)->Apply(Lines);

void KeptWhole(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const auto line = line_of(count, state.range(1) != 0);
  std::size_t found = 0;
  for (auto _ : state) {
    KeptLineFindings kept{veltrix::text::Locale{}};
    std::vector<veltrix::findings::line::LineFindingsEdit::Splice> splices;
    benchmark::DoNotOptimize(kept.update(line, &splices));
    found = kept.findings().size();
  }
  state.counters["findings"] = static_cast<double>(found);
}
BENCHMARK(KeptWhole)->Apply(Lines);

void KeptReadInTurn(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const auto line = line_of(count, state.range(1) != 0);
  std::size_t found = 0;
  for (auto _ : state) {
    KeptLineFindings kept{veltrix::text::Locale{}};
    std::vector<KeptLineFindings::Unit> read(line.size());
    std::vector<veltrix::findings::line::LineFindingsEdit::Splice> splices;
    for (std::size_t at = 0; at < line.size(); ++at) {
      read[at] = line[at];
      benchmark::DoNotOptimize(kept.update(read, &splices));
    }
    found = kept.findings().size();
  }
  state.counters["findings"] = static_cast<double>(found);
}
BENCHMARK(KeptReadInTurn)->Apply(Lines);

}  // namespace
