// Stopping the monitor, of a unit or of the line: the records end at once
// and the poll in progress is cut short; the engine work (a load run ended
// and filed, the summaries, the engine's stop) runs in a stop task that
// waits for the stop before it, so stops reach the engine in the order they
// were asked for and a later start never overtakes them.

#include <qcoro/qcorofuture.h>

#include <QtCore/QPointer>

#include "answer_while.hpp"
#include "end_load.hpp"
#include "line_of.hpp"
#include "record_end.hpp"
#include "record_writers.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/client/line/monitor_line.hpp"

namespace veltrix::appmodel {

namespace {

using monitor_detail::active;
using monitor_detail::end_record;
using monitor_detail::LineMonitorWriters;
using monitor_detail::MonitorWriters;

// The stop's engine work, each step while the line it was asked on is kept:
// once that line is let go or released to quit, the stop ends at its next
// wait (the let-go ends the engine's monitor, or the engine's release does).
// It writes the records through the model's writers it is handed.
QCoro::Task<> stop_on_the_line(ModelGuard held, std::optional<TaskHandle> previous,
                               std::shared_ptr<MonitorState> record,
                               std::shared_ptr<LineMonitorState> line_record,
                               LineOf<client::MonitorLine> line, QPointer<MonitorModel> model,
                               CoreActions* core, MonitorWriters write,
                               LineMonitorWriters line_write) {
  // However the earlier stop ended, this one follows it.
  auto following = heard_while(held, previous ? previous->done() : QtFuture::makeReadyFuture());
  std::optional<Heard<void>> followed = co_await following;
  bool kept = followed.has_value();
  if (kept && record && record->load()) {
    auto ending = answer_while(held, monitor_detail::end_load(record, line, write));
    std::optional<std::optional<tasks::load::LoadReport>> ended = co_await ending;
    kept = ended.has_value();
  }
  if (kept && line_record) {
    auto summing = heard_while(held, line->monitor_line_summary());
    std::optional<Heard<tasks::monitor::LineSummary>> summary = co_await summing;
    kept = summary.has_value();
    // No summary (a failed one): it stays absent.
    if (kept) ((*line_record).*line_write.summary)(summary->answer);
  }
  if (kept && record) {
    auto summing = heard_while(held, line->monitor_summary());
    std::optional<Heard<tasks::monitor::SessionSummary>> summary = co_await summing;
    kept = summary.has_value();
    if (kept) ((*record).*write.summary)(summary->answer);
  }
  if (kept) {
    // The engine's stop does not fail; a line gone meanwhile has no monitor left.
    auto stopping = heard_while(held, line->monitor_stop());
    co_await stopping;
  }
  // The engine's stop ended every load run; a load that a late answer put
  // on the ended record would otherwise keep the computer awake.
  if (record) ((*record).*write.load)(std::nullopt);
  if (model) core->set_busy(false);
}

}  // namespace

void MonitorModel::stop_monitor() {
  std::shared_ptr<LineMonitorState> line_record = active(line_monitor());
  std::shared_ptr<MonitorState> record = active(monitor());
  const MonitorWriters write = monitor_writers();
  const LineMonitorWriters line_write = line_monitor_writers();
  if (line_record) end_record(*line_record, line_write);
  if (record) end_record(*record, write);

  LineOf<client::MonitorLine> line = monitor_client() ? monitor_client() : actions_.client();
  if (!line || (!record && !line_record)) return;
  line->cancel_poll();
  ++monitor_stops_;
  actions_.set_busy(true);
  std::optional<TaskHandle> previous = monitor_stopping();
  QPointer<MonitorModel> model(this);
  ModelGuard held = actions_.guard();
  set_monitor_stopping(
      start_task([held, previous, record, line_record, line, model, core = &actions_, write,
                  line_write](TaskHandle) {
        return stop_on_the_line(held, previous, record, line_record, line, model, core, write,
                                line_write);
      }));
  keep_stop(*monitor_stopping(), line);
}

}  // namespace veltrix::appmodel
