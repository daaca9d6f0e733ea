#pragma once
// A queued message (a parameter change the unit made on its own) as the
// report's queued section shows it. Its id is the PID, so two entries for the
// same PID in one snapshot share one id.

#include <cstdint>
#include <string>

#include "veltrix/findings/snapshot/queued.hpp"

namespace veltrix::client {

// The PID.
std::uint16_t id(const findings::snapshot::QueuedEntry& entry);
// The PID as "0x" and at least four upper-case hex digits ("0x0082").
std::string pid_hex(const findings::snapshot::QueuedEntry& entry);
// The PID's name when present, even an empty one; else pid_hex.
std::string display_name(const findings::snapshot::QueuedEntry& entry);
// The value in words where the engine could word it, else its spaced hex data.
std::string display_value(const findings::snapshot::QueuedEntry& entry);

}  // namespace veltrix::client
