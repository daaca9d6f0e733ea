#pragma once
// What the views draw from one sensor reading: its identity among the
// readings of one device, the ends of its range and normal band (an end the
// unit left undefined is none), the band as a pair, and whether its own
// definition can be trusted.
//
//   auto [low, high] = range_ends(reading);   // (0, none) for an open maximum

#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/findings/snapshot/sensor_reading.hpp"

namespace veltrix::client {

// Two ends of a sensor's limits, each none when the unit left it undefined.
struct LimitEnds {
  std::optional<double> low;
  std::optional<double> high;

  friend bool operator==(const LimitEnds&, const LimitEnds&) = default;
};

// The sensor number: a reading's identity among the readings of one device.
std::uint8_t id(const findings::snapshot::SensorReading& reading);

// The range's ends; an end is none only when its `undefined` flag is set.
LimitEnds range_ends(const findings::snapshot::SensorReading& reading);
// The normal band's ends, by the same rule.
LimitEnds normal_ends(const findings::snapshot::SensorReading& reading);
// [low, high] when both ends of the normal band are defined, else empty: one
// undefined end empties the band, where normal_ends keeps the other end.
std::vector<double> normal_band(const findings::snapshot::SensorReading& reading);

// True when a note says the sensor's definition contradicts itself (a message
// id beginning "sensor-definition-"): the reading is then shown raw and not judged.
bool definition_unreadable(const findings::snapshot::SensorReading& reading);

}  // namespace veltrix::client
