// Stopping the monitor, of a unit or of the line: the records end at once
// and the poll in progress is cut short; the engine work (a load run ended
// and filed, the summaries, the engine's stop) runs in a stop task that
// waits for the stop before it, so stops reach the engine in the order they
// were asked for and a later start never overtakes them.

#include <qcoro/qcorofuture.h>

#include <QtCore/QPointer>

#include "end_load.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/client/line/monitor_line.hpp"

namespace veltrix::appmodel {

namespace {

template <class Record>
std::shared_ptr<Record> active(const std::shared_ptr<Record>& record) {
  return record && !record->ended() ? record : nullptr;
}

template <class Record>
void end(Record& record) {
  record.task.reset();
  record.set_running(false);
  record.set_ended(true);
}

QCoro::Task<> stop_on_the_line(std::optional<TaskHandle> previous,
                               std::shared_ptr<MonitorState> record,
                               std::shared_ptr<LineMonitorState> line_record,
                               LineOf<client::MonitorLine> line, QPointer<MonitorModel> model,
                               CoreActions* core) {
  if (previous) {
    // However the earlier stop ended, this one follows it.
    try {
      auto ended = answer_of(previous->done());
      co_await ended;
    } catch (...) {
    }
  }
  if (record && record->load()) {
    auto ending = monitor_detail::end_load(record, line);
    co_await ending;
  }
  if (line_record) {
    std::optional<tasks::monitor::LineSummary> summary;
    try {
      auto summing = answer_of(line->monitor_line_summary());
      summary = co_await summing;
    } catch (...) {
      // No summary: it stays absent.
    }
    line_record->set_summary(summary);
  }
  if (record) {
    std::optional<tasks::monitor::SessionSummary> summary;
    try {
      auto summing = answer_of(line->monitor_summary());
      summary = co_await summing;
    } catch (...) {
      // No summary: it stays absent.
    }
    record->set_summary(summary);
  }
  try {
    auto stopping = answer_of(line->monitor_stop());
    co_await stopping;
  } catch (...) {
    // The engine's stop does not fail; a line gone meanwhile has no monitor left.
  }
  // The engine's stop ended every load run; a load that a late answer put
  // on the ended record would otherwise keep the computer awake.
  if (record) record->set_load(std::nullopt);
  if (model) core->set_busy(false);
}

}  // namespace

void MonitorModel::stop_monitor() {
  std::shared_ptr<LineMonitorState> line_record = active(line_monitor());
  std::shared_ptr<MonitorState> record = active(monitor());
  if (line_record && line_record->task) line_record->task->cancel();
  if (record && record->task) record->task->cancel();
  if (line_record) end(*line_record);
  if (record) end(*record);

  LineOf<client::MonitorLine> line = monitor_client() ? monitor_client() : actions_.client();
  if (!line || (!record && !line_record)) return;
  line->cancel_poll();
  actions_.set_busy(true);
  std::optional<TaskHandle> previous = monitor_stopping();
  QPointer<MonitorModel> model(this);
  set_monitor_stopping(
      start_task([previous, record, line_record, line, model, core = &actions_](TaskHandle) {
        return stop_on_the_line(previous, record, line_record, line, model, core);
      }));
}

}  // namespace veltrix::appmodel
