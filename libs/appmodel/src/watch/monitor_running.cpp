/*
 * Checks each of the monitor model's two records for presence before calling `ended()` on it; one
 * running session is enough.
 */
#include "watch/monitor_running.hpp"

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"

namespace veltrix::appmodel {

bool monitor_running(const AppModel& model) {
  return (model.monitor_model().monitor() && !model.monitor_model().monitor()->ended()) ||
         (model.monitor_model().line_monitor() && !model.monitor_model().line_monitor()->ended());
}

}  // namespace veltrix::appmodel
