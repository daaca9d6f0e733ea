#include "monitor/monitor_running.hpp"

#include "veltrix/appmodel/monitor/monitor_model.hpp"

namespace veltrix::appmodel {

bool monitor_running(const MonitorModel& monitors) {
  return (monitors.monitor() && !monitors.monitor()->ended()) ||
         (monitors.line_monitor() && !monitors.line_monitor()->ended());
}

}  // namespace veltrix::appmodel
