#pragma once
// Address findings: units of one line whose DMX slot ranges collide, two
// units on exactly the same range, and three or more on one range said once
// for the group.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/text/locale.hpp"

namespace veltrix::findings::line {

// One slot range a unit answers to.
struct Range {
  std::size_t unit = 0;      // position in the line's unit list
  std::uint16_t module = 0;  // 0: the root device, else the sub-device number
  std::uint16_t first = 0;   // 1 to 512
  std::uint16_t last = 0;    // first to 512

  friend bool operator==(const Range&, const Range&) = default;
};

// A run of slots (first, last).
using Run = std::pair<std::uint16_t, std::uint16_t>;

// The ranges of the line's units in line order, each unit's root device
// first, then its sub-devices in order; a device without a start address in
// 1 to 512 or without a footprint has none.
std::vector<Range> ranges(std::span<const snapshot::DiagnosticSnapshot* const> line);

// "module 3 on slot 9–12" or "slots 1–12".
std::string range_text(const Range& range);

// The runs sorted, each joined to the one before when it starts at most one
// slot past that one's end.
std::vector<Run> merge_runs(std::vector<Run> runs);

// The slot text of one unit of a pair, from its ranges as they occur in the
// pair's overlaps: "modules 1–3 on slots 1–12" for three or more modules
// numbered one after another, else each range's text once, as a list.
std::string side_text(std::span<const Range> ranges);

// Group findings first ("line-address-shared-group"), then the remaining
// pairs ("line-address-shared", "line-address-overlap") in order of their
// units' positions. `universes` is left empty.
std::vector<LineFinding> address_findings(std::span<const snapshot::DiagnosticSnapshot* const> line,
                                          const text::Locale& locale);

}  // namespace veltrix::findings::line
