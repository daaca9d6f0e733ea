#pragma once
// How the monitor and load test views key and name a sensor in their lists:
// by sub-device and number (sub-device × 256 + number), and by name, with
// the sub-device in front for a module's sensor.
//
// The key is unique only while sensor numbers stay below 256: sub-device 1
// with sensor 256 and sub-device 2 with sensor 0 share a key, so a list model
// keyed by it needs a tie-breaker (the row's position).

#include <cstdint>
#include <string>
#include <string_view>

#include "veltrix/tasks/load/sensor_movement.hpp"
#include "veltrix/tasks/poll/sample.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"

namespace veltrix::client {

// `sub_device` shifted left by 8 bits, OR `number` (bits shifted out of the
// 64-bit range are dropped).
std::int64_t sensor_id(std::int64_t sub_device, std::int64_t number);

// `name` for a root sensor (sub-device 0), else "#", the sub-device in
// decimal, a space and `name`: "#3 Lamp".
std::string sensor_display_name(std::int64_t sub_device, std::string_view name);

std::int64_t id(const tasks::poll::SensorSample& sample);
std::int64_t id(const tasks::monitor::SensorStats& stats);
std::int64_t id(const tasks::load::SensorMovement& movement);

std::string display_name(const tasks::monitor::SensorStats& stats);
std::string display_name(const tasks::load::SensorMovement& movement);

}  // namespace veltrix::client
