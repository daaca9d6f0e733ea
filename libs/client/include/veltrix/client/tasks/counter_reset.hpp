#pragma once
// The title the finish result shows over a counter that finishing reset.

#include <string>
#include <string_view>

#include "veltrix/findings/finish/finish_record.hpp"

namespace veltrix::client {

// "Lamp hours", "Lamp strikes", "Device hours" or "Power cycles" for the
// exact texts "lamp_hours", "lamp_strikes", "device_hours" and
// "power_cycles", looked up as translated texts; any other text unchanged
// ("Lamp_hours" included).
std::string counter_title(std::string_view counter);

// The title of the reset counter.
std::string title(const findings::finish::CounterReset& reset);

}  // namespace veltrix::client
