#pragma once
// A running monitor's sample history as the monitor views read it: the
// newest reading of one sensor.

#include <cstdint>
#include <optional>
#include <span>

#include "veltrix/tasks/poll/sample.hpp"

namespace veltrix::client {

// The newest reading of sensor `number` of `sub_device`: the samples from the
// last to the first, each one's sensors in order, the first match. A poll the
// unit did not answer holds no sensors and is passed over, so the reading may
// come from an older poll; none when no sample holds the sensor.
std::optional<tasks::poll::SensorSample> last_reading(
    std::span<const tasks::poll::LeanSample> history, std::uint16_t sub_device, std::uint8_t number);

}  // namespace veltrix::client
