// The monitor feature lets go of a line: the monitors' polls end at once,
// without waiting for a poll in flight, a running monitor is stopped (its
// poll cancelled on the line) and the monitors' records and client are let
// go. Released to quit, the monitors' polls end the same way; the engine's
// release ends the monitor on the line, and the records stay.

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
  // The polls end at once, the poll in flight not waited for: the line
  // may never answer it.
  if (monitor() && monitor()->task) monitor()->task->abandon();
  if (line_monitor() && line_monitor()->task) line_monitor()->task->abandon();
  if (going.quitting) return;
  stop_monitor();
  set_monitor_client(nullptr);
  set_monitor(nullptr);
  set_line_monitor(nullptr);
}

}  // namespace veltrix::appmodel
