#pragma once
// SensorType: the sensor type code of SENSOR_DEFINITION (E1.20), with its name.

#include <compare>
#include <cstdint>
#include <string_view>

namespace veltrix::rdm::pid::sensor {

struct SensorType {
  std::uint8_t value = 0;

  // "temperature", "voltage", ... "other" (0x7F); "unknown" for every code
  // without a name (0x29 to 0x7E and the manufacturer range 0x80 to 0xFF).
  std::string_view name() const;

  friend constexpr bool operator==(SensorType, SensorType) = default;
  friend constexpr auto operator<=>(SensorType, SensorType) = default;
};

}  // namespace veltrix::rdm::pid::sensor
