/*
 * Tells whether a slot is primary, and labels it by its own label, then by its slot id in hex,
 * then as "unlabeled".
 */
#include "veltrix/client/records/slot_reading.hpp"

#include "veltrix/findings/snapshot/values.hpp"

namespace veltrix::client {

bool is_primary(const findings::snapshot::SlotReading& slot) { return slot.kind == "primary"; }

std::string display_label(const findings::snapshot::SlotReading& slot) {
  if (slot.label) return *slot.label;
  if (slot.slot_id) return "slot id " + findings::snapshot::hex4(*slot.slot_id);
  return "unlabeled";
}

}  // namespace veltrix::client
