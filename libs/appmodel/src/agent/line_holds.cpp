// What of the assistant feature holds the line: an assistant driving it, or
// monitoring units on it, until the technician starts a monitor.

#include "veltrix/appmodel/line_holds.hpp"

#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"

namespace veltrix::appmodel {

void AgentModel::name_line_holds(MonitorModel& monitor) {
  LineHolds& holds = actions_.line_holds();
  holds.add("assistant driving", [this] { return agent_driving(); });
  holds.add("assistant monitoring", [this] { return !agent_monitor_uids().empty(); });
  QObject::connect(
      &monitor, &MonitorModel::monitor_started, this, [this] { set_agent_monitor_uids({}); },
      Qt::DirectConnection);
}

}  // namespace veltrix::appmodel
