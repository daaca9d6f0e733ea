#pragma once
// SENSOR_DEFINITION (0x0200): what one sensor measures, its ranges and its
// description. Reply data is a 13-byte head and a description of up to 32
// bytes.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"
#include "veltrix/rdm/pid/sensor/sensor_type.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"

namespace veltrix::rdm::pid::sensor {

// The bits of the recorded-value support byte (E1.20, SENSOR_DEFINITION).
inline constexpr std::uint8_t kRecordsValue = 0x01;          // RECORD_SENSORS keeps a value
inline constexpr std::uint8_t kRecordsLowestHighest = 0x02;  // lowest / highest detected

struct SensorDefinition {
  std::uint8_t number = 0;
  SensorType type;
  std::uint8_t unit = 0;    // unit code as sent
  std::uint8_t prefix = 0;  // SI prefix code as sent; see scale()
  std::int16_t range_min = 0;
  std::int16_t range_max = 0;
  std::int16_t normal_min = 0;
  std::int16_t normal_max = 0;
  std::uint8_t recorded_value_support = 0;  // the support byte as sent (the bits above)
  text::Text description;

  // Fewer than 13 bytes: too_short(13, n); a description over 32 bytes:
  // too_long(32, description length).
  static Result<SensorDefinition, ParamError> decode(std::span<const std::uint8_t> data);
  // The head, then the description (its raw bytes when it has any).
  std::vector<std::uint8_t> encode() const;

  // A raw reading in the definition's unit without prefix: prefixes 0x01 to
  // 0x0A divide by 10^1, 10^2, 10^3, 10^6 ... 10^24, 0x11 to 0x1A multiply by
  // the same factors, any other prefix leaves the value as it is.
  double scale(std::int16_t raw) const;

  friend bool operator==(const SensorDefinition&, const SensorDefinition&) = default;
};

}  // namespace veltrix::rdm::pid::sensor
