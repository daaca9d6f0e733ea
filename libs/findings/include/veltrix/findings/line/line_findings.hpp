#pragma once
// What is wrong between the units of a line, from the latest snapshot of
// each: colliding addresses, units of one model in different personalities,
// one unit's cable corrupting frames, one model on different firmware. Pure:
// no files, no line, no state.
//
//   auto findings = line::line_findings(snapshots, locale);   // worst first

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/text/locale.hpp"

namespace veltrix::findings::line {

// Units by model: (manufacturer code, DEVICE_INFO model id) to the positions
// of the units of that model, in list order.
using ModelGroups = std::map<std::pair<std::uint16_t, std::uint16_t>, std::vector<std::size_t>>;
ModelGroups groups(std::span<const snapshot::DiagnosticSnapshot* const> line);

// One snapshot per unit, of any number of universes; each universe is judged
// as a line of its own (the units without one first, then by universe).
// Sorted error first, then warning, then ok, keeping that order otherwise.
std::vector<LineFinding> line_findings(std::span<const snapshot::DiagnosticSnapshot* const> units,
                                       const text::Locale& locale);
std::vector<LineFinding> line_findings(std::span<const snapshot::DiagnosticSnapshot> units,
                                       const text::Locale& locale);

}  // namespace veltrix::findings::line
