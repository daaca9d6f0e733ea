/*
 * Looks a value up in a slot's bands: both ends count, and the first band that fits wins.
 */
#include "veltrix/client/knowledge/slot_meaning.hpp"

namespace veltrix::client {

std::optional<std::string> meaning_of(const knowledge::profile::ProfileSlot& slot, int value) {
  for (const auto& band : slot.ranges) {
    if (band.from <= value && value <= band.to) return band.meaning;
  }
  return std::nullopt;
}

}  // namespace veltrix::client
