#pragma once
// A status message as the report's status section names it.

#include <string>

#include "veltrix/findings/snapshot/status_entry.hpp"

namespace veltrix::client {

// The standard name when present, even an empty one; else the ID as "0x"
// and at least four upper-case hex digits ("0x0050").
std::string display_name(const findings::snapshot::StatusEntry& entry);

}  // namespace veltrix::client
