#pragma once
// SensorSource: one sensor a snapshot read, with the definition its reading
// was made from and the sub-device it belongs to, so that a caller polling
// the unit afterwards need not ask for the definition again.

#include <cstdint>

#include "veltrix/rdm/pid/sensor/sensor_definition.hpp"

namespace veltrix::findings::snapshot {

struct SensorSource {
  rdm::pid::sensor::SensorDefinition definition;
  std::uint16_t sub_device = 0;  // 0 for the root

  friend bool operator==(const SensorSource&, const SensorSource&) = default;
};

}  // namespace veltrix::findings::snapshot
