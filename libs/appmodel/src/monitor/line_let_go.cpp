// The monitor feature lets go of a line: a running monitor is stopped (its
// poll cancelled on the line) and the monitors' records and client are let
// go. Released to quit, the monitors' polls stop; the engine's release ends
// the monitor on the line, and the records stay.

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/line_let_go.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"

namespace veltrix::appmodel {

void MonitorModel::follow_line_let_go() {
  connect(&facts_, &CoreFacts::line_let_go, this,
          [this](LineLetGo& going) { let_go_of_line(going); }, Qt::DirectConnection);
}

void MonitorModel::let_go_of_line(LineLetGo& going) {
  if (going.quitting) {
    if (monitor() && monitor()->task) monitor()->task->cancel();
    if (line_monitor() && line_monitor()->task) line_monitor()->task->cancel();
    return;
  }
  stop_monitor();
  set_monitor_client(nullptr);
  set_monitor(nullptr);
  set_line_monitor(nullptr);
}

}  // namespace veltrix::appmodel
