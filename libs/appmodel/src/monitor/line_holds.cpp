// What of the monitor feature holds the line: a running monitor of one unit
// or of the line, and the load test sheet; and the line monitor the watch
// marks silent units by.

#include "veltrix/appmodel/line_holds.hpp"

#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"

namespace veltrix::appmodel {

void MonitorModel::name_line_holds() {
  LineHolds& holds = actions_.line_holds();
  holds.add("monitor", [this] { return monitor() && monitor()->running(); });
  holds.add("line monitor", [this] { return line_monitor() && line_monitor()->running(); });
  holds.add("load test", [this] { return show_load_test(); });
  watch_.follow_line_monitor([this] { return line_monitor(); });
}

}  // namespace veltrix::appmodel
