#pragma once
// What the fixture report shows of a unit's DMX configuration beyond its
// stored fields: DEVICE_INFO's footprint when it is not the one the unit is
// placed by. The placing footprint itself is the record's own
// `placing_footprint()`.

#include <cstdint>
#include <optional>

#include "veltrix/findings/snapshot/dmx_config.hpp"

namespace veltrix::client {

// DEVICE_INFO's footprint when the placing footprint overrides it (the
// personality's own is smaller, or the model is known to report a stuck
// one); none when the two agree.
std::optional<std::uint16_t> device_info_disagrees(const findings::snapshot::DmxConfig& config);

}  // namespace veltrix::client
