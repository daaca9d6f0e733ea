// The monitor feature lets go of a line: the monitors' polls end at once,
// without waiting for a poll in flight, and what the engine still runs for
// them on the line (a monitor, its load run, a stop not yet through, which
// ends at its next wait) is ended by one engine stop asked in the
// background; the monitors' records and client are let go. Released to
// quit, the monitors' polls end the same way; the engine's
// release ends the monitor on the line, and the records stay.

#include <algorithm>
#include <utility>
#include <vector>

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
  if (going.quitting) {
    stops_on_.clear();
    return;
  }
  std::shared_ptr<LineMonitorState> line_record = monitor_detail::active(line_monitor());
  std::shared_ptr<MonitorState> record = monitor_detail::active(monitor());
  if (line_record) monitor_detail::end_record(*line_record, line_monitor_writers());
  if (record) monitor_detail::end_record(*record, monitor_writers());
  // A stop not yet through ends at its next wait, its engine monitor (and
  // load run) still open on the line it was asked on, which need not be
  // the monitor's line now: each such line is asked once.
  std::vector<LineClientPtr> lines;
  for (const auto& [stop, on] : std::exchange(stops_on_, {}))
    if (!stop.done().isFinished() && std::find(lines.begin(), lines.end(), on) == lines.end())
      lines.push_back(on);
  LineOf<client::MonitorLine> line = monitor_client() ? monitor_client() : actions_.client();
  if (line && (record || line_record) &&
      std::find(lines.begin(), lines.end(), line.client()) == lines.end())
    lines.push_back(line.client());
  for (const LineClientPtr& on : lines) {
    LineOf<client::MonitorLine> ending = on;
    ending->cancel_poll();
    going.end_on(on, ending->monitor_stop());
  }
  set_monitor_client(nullptr);
  set_monitor(nullptr);
  set_line_monitor(nullptr);
}

}  // namespace veltrix::appmodel
