/*
 * Finds the latest reading of one sensor in a poll history.
 */
#include "veltrix/client/tasks/monitor_history.hpp"

#include <ranges>

namespace veltrix::client {

std::optional<tasks::poll::SensorSample> last_reading(
    std::span<const tasks::poll::LeanSample> history, std::uint16_t sub_device, std::uint8_t number) {
  // Walks from the back, so the history must run oldest to newest; samples that lack the sensor
  // are passed over.
  for (const auto& sample : std::views::reverse(history))
    for (const auto& sensor : sample.sensors)
      if (sensor.sub_device == sub_device && sensor.number == number) return sensor;
  return std::nullopt;
}

}  // namespace veltrix::client
