/*
 * Sums the three error counters of a comms status and words the result, using a zero sum as the
 * test for clean.
 */
#include "veltrix/client/records/comms_status.hpp"

#include "records/plain_numbers.hpp"

namespace veltrix::client {

// Starting from a 32-bit term keeps the sum unsigned and wide: 40000 short plus 30000 mismatched
// gives 70000.
std::uint32_t total(const rdm::pid::comms::CommsStatus& status) {
  return std::uint32_t{status.short_message} + status.length_mismatch + status.checksum_fail;
}

bool is_clean(const rdm::pid::comms::CommsStatus& status) { return total(status) == 0; }

std::string text(const rdm::pid::comms::CommsStatus& status) {
  if (is_clean(status)) return "clean";
  return decimal(total(status)) + " corrupt frames (" + decimal(status.short_message) + " short, " +
         decimal(status.length_mismatch) + " length mismatch, " + decimal(status.checksum_fail) +
         " bad checksum)";
}

}  // namespace veltrix::client
