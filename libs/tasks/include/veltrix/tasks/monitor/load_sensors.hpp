#pragma once
// The sensors a load test on a monitor session watches: what the baseline
// read and what each read just before output went up (load/watch.hpp judges
// how they moved).

#include "veltrix/tasks/load/watch.hpp"
#include "veltrix/tasks/monitor/monitor_session.hpp"

namespace veltrix::tasks::monitor {

// The baseline's sensors: the root's in the reading's order, then each
// module's in the reading's order of sub-devices.
load::SensorReadings baseline_sensors(const MonitorSession& session);

// baseline_sensors, each reading's value, raw value and severity taken from
// the newest answered poll that read that sensor (the baseline's when none).
load::SensorReadings before_sensors(const MonitorSession& session);

}  // namespace veltrix::tasks::monitor
