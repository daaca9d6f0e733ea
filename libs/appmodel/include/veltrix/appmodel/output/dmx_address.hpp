#pragma once
// Whether a read unit has a DMX start address: DEVICE_INFO reports 0xFFFF
// for a unit that takes no DMX. Such a unit shows "no DMX" for its address
// and is offered no DMX levels sheet.

#include <cstdint>

#include "veltrix/findings/snapshot/dmx_config.hpp"

namespace veltrix::appmodel {

inline constexpr std::uint16_t kNoDmxStartAddress = 0xFFFF;

inline bool has_dmx_address(const findings::snapshot::DmxConfig& config) {
  return config.start_address != kNoDmxStartAddress;
}

}  // namespace veltrix::appmodel
