#pragma once
// SENSOR_VALUE (0x0201): one sensor's readings, exactly 9 bytes.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::rdm::pid::sensor {

struct SensorValue {
  std::uint8_t number = 0;
  std::int16_t present = 0;
  std::int16_t lowest = 0;    // lowest detected
  std::int16_t highest = 0;   // highest detected
  std::int16_t recorded = 0;  // recorded value

  // Any length but 9: wrong_length(9, n).
  static Result<SensorValue, ParamError> decode(std::span<const std::uint8_t> data);
  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const SensorValue&, const SensorValue&) = default;
};

}  // namespace veltrix::rdm::pid::sensor
