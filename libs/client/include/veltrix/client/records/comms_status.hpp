#pragma once
// What the fixture report shows of a unit's COMMS_STATUS counters: their
// total, whether they are clean, and the counters in words.

#include <cstdint>
#include <string>

#include "veltrix/rdm/pid/comms/comms_status.hpp"

namespace veltrix::client {

// The three counters added up (each is 16-bit, so the sum cannot overflow).
std::uint32_t total(const rdm::pid::comms::CommsStatus& status);

// Whether no corrupt frame was counted.
bool is_clean(const rdm::pid::comms::CommsStatus& status);

// "clean", or the total and the three counts:
// "6 corrupt frames (1 short, 2 length mismatch, 3 bad checksum)".
std::string text(const rdm::pid::comms::CommsStatus& status);

}  // namespace veltrix::client
