#pragma once
// What the fixture report and the DMX output list show of one DMX slot:
// whether it is a primary slot and the name it is shown under.

#include <string>

#include "veltrix/findings/snapshot/dmx_config.hpp"

namespace veltrix::client {

// Whether the slot's kind is exactly "primary".
bool is_primary(const findings::snapshot::SlotReading& slot);

// The label as given (even empty), else "slot id 0x" and the slot id in at
// least four upper-case hexadecimal digits, else "unlabeled".
std::string display_label(const findings::snapshot::SlotReading& slot);

}  // namespace veltrix::client
