#pragma once
// QUEUED_MESSAGE_SENSOR_SUBSCRIBE (0x0034): a list of sensor numbers, one byte
// each, at most 231.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::rdm::pid::sensor {

inline constexpr std::size_t kSubscriptionMax = 231;

// The sensor numbers in the order sent. 232 bytes or more: too_long(231, n);
// then any 0xFF: bad_value(0xFF).
Result<std::vector<std::uint8_t>, ParamError> decode_sensor_subscription(
    std::span<const std::uint8_t> data);

}  // namespace veltrix::rdm::pid::sensor
