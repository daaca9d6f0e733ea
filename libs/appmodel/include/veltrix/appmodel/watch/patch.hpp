#pragma once
// Patch: the DMX slots a unit occupies on its line, as the sidebar marks
// them: one range for the unit itself and one per sub-device, taken from the
// unit's latest snapshot, or from DEVICE_INFO of its identity while it has
// none. The ranges order the units of a line and give its patch label
// ("001–016") and, when the unit is placed by a footprint other than the one
// DEVICE_INFO reports, a note saying so.
//
//   auto ranges = patch(snapshot.get(), row.identity);   // [{1, 16}, {17, 24}]
//   patch_label(ranges);                                 // "001–024"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/rdm/device_identity.hpp"

namespace veltrix::appmodel {

// A closed range of slots, both ends 1 to 512.
struct PatchRange {
  std::uint16_t first = 0;
  std::uint16_t last = 0;
  friend bool operator==(const PatchRange&, const PatchRange&) = default;
};

// The slots from `start` for `footprint` slots, cut at 512; none when the
// footprint is 0 or the start is not 1 to 512.
std::optional<PatchRange> patch_range(std::uint16_t start, std::uint16_t footprint);

// The unit's ranges ascending by first slot (stable): from the snapshot when
// there is one (the unit's placing footprint, then each sub-device's), else
// from the identity's DEVICE_INFO, else none.
std::vector<PatchRange> patch(const findings::snapshot::DiagnosticSnapshot* snapshot,
                              const std::optional<rdm::DeviceIdentity>& identity);

// "%03d–%03d" (an en dash) from the first range's first slot to the largest
// last slot; none without ranges.
std::optional<std::string> patch_label(const std::vector<PatchRange>& ranges);

// "Placed by personality N's footprint of P; DEVICE_INFO says F" when the
// snapshot's configuration describes a personality footprint and the unit is
// placed by one other than DEVICE_INFO's; none otherwise.
std::optional<std::string> patch_note(const findings::snapshot::DiagnosticSnapshot* snapshot);

// The key units of a line are ordered by: the first slot of their first
// range, 1000 without one (so they follow every patched unit).
int line_order_key(const std::vector<PatchRange>& ranges);

}  // namespace veltrix::appmodel
