/*
 * Gives sensor samples, statistics and movements one shared id and naming scheme, so records of
 * the same sensor can be matched across them.
 */
#include "veltrix/client/tasks/sensor_key.hpp"

#include "records/plain_numbers.hpp"

namespace veltrix::client {

std::int64_t sensor_id(std::int64_t sub_device, std::int64_t number) {
  // Sub-device 1, sensor 2 gives 258. Ids stay distinct only while number fits in 8 bits; the
  // unsigned cast keeps the shift defined for a negative sub-device.
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(sub_device) << 8) | number;
}

std::string sensor_display_name(std::int64_t sub_device, std::string_view name) {
  // Sub-device 0 shows the bare name; sub-device 2 with "Fan" shows "#2 Fan".
  if (sub_device == 0) return std::string(name);
  return "#" + decimal(sub_device) + " " + std::string(name);
}

std::int64_t id(const tasks::poll::SensorSample& sample) {
  return sensor_id(sample.sub_device, sample.number);
}
std::int64_t id(const tasks::monitor::SensorStats& stats) { return sensor_id(stats.sub_device, stats.number); }
std::int64_t id(const tasks::load::SensorMovement& movement) {
  return sensor_id(movement.sub_device, movement.number);
}

std::string display_name(const tasks::monitor::SensorStats& stats) {
  return sensor_display_name(stats.sub_device, stats.name);
}
std::string display_name(const tasks::load::SensorMovement& movement) {
  return sensor_display_name(movement.sub_device, movement.name);
}

}  // namespace veltrix::client
