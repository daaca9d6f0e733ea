#pragma once
// Ending a monitor's load run from the model's side (after a failed poll, or
// when the monitor stops): the engine is asked to stop it, a report that
// comes back is filed in the record's loads, and the record's load clears
// whatever the engine said (a failure is ignored: the engine's monitor stop
// ends the run in any case). It writes the record through the model's own
// writers, which it is handed. Run by a poll's task, its wait ends as the
// task is abandoned (its line let go or released): the line may never
// answer, and the load clears as for a failure.

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "line_answer.hpp"
#include "line_of.hpp"
#include "monitor/record_writers.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/appmodel/task_handle.hpp"
#include "veltrix/client/line/monitor_line.hpp"

namespace veltrix::appmodel::monitor_detail {

// The report filed; none when the engine gave none or failed.
inline QCoro::Task<std::optional<tasks::load::LoadReport>> end_load(
    std::shared_ptr<MonitorState> record, LineOf<client::MonitorLine> line, MonitorWriters write,
    std::optional<TaskHandle> task = std::nullopt) {
  std::optional<tasks::load::LoadReport> report;
  QFuture<std::optional<tasks::load::LoadReport>> asked = line->monitor_load_stop();
  bool answered = true;
  if (task) {
    auto answering = wait_on(*task, asked);
    answered = co_await answering;
  }
  try {
    if (answered) {
      auto stopping = answer_of(asked);
      report = co_await stopping;
    }
  } catch (...) {
    report.reset();
  }
  if (report) {
    auto loads = record->loads();
    loads.push_back(*report);
    ((*record).*write.loads)(loads);
  }
  ((*record).*write.load)(std::nullopt);
  co_return report;
}

}  // namespace veltrix::appmodel::monitor_detail
