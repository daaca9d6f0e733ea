#include "watch/monitor_running.hpp"

#include "veltrix/appmodel/app_model.hpp"

namespace veltrix::appmodel {

bool monitor_running(const AppModel& model) {
  return (model.monitor() && !model.monitor()->ended()) ||
         (model.line_monitor() && !model.line_monitor()->ended());
}

}  // namespace veltrix::appmodel
