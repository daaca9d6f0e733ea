// The monitor feature lets go of a line: the monitors' polls end at once,
// without waiting for a poll in flight, and what the engine still runs for
// them on the line (a monitor, its load run, a stop not yet through, which
// ends at its next wait) is ended by one engine stop asked in the
// background; the monitors' records and client are let go. Released to
// quit, the monitors' polls end the same way; the engine's
// release ends the monitor on the line, and the records stay.

#include "line_of.hpp"
#include "monitor/record_end.hpp"
#include "monitor/record_writers.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/line_let_go.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/client/line/monitor_line.hpp"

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
  // So do those of records stopped or replaced before, waiting on their last poll.
  for (const TaskHandle& poll : std::exchange(polls_, {})) poll.abandon();
  if (going.quitting) return;
  std::shared_ptr<LineMonitorState> line_record = monitor_detail::active(line_monitor());
  std::shared_ptr<MonitorState> record = monitor_detail::active(monitor());
  const bool stopping = monitor_stopping() && !monitor_stopping()->done().isFinished();
  if (line_record) monitor_detail::end_record(*line_record, line_monitor_writers());
  if (record) monitor_detail::end_record(*record, monitor_writers());
  LineOf<client::MonitorLine> line = monitor_client() ? monitor_client() : actions_.client();
  if (line && (record || line_record || stopping)) {
    line->cancel_poll();
    going.end_on(line, line->monitor_stop());
  }
  set_monitor_client(nullptr);
  set_monitor(nullptr);
  set_line_monitor(nullptr);
}

}  // namespace veltrix::appmodel
