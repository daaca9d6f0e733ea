// Starting a unit's monitor and its polls: the engine's baseline becomes the
// record and the unit's latest snapshot, then a poll every interval fills
// the record until the stop ends it or a poll fails.

#include <qcoro/qcorofuture.h>

#include <QtCore/QPointer>

#include "answer_while.hpp"
#include "end_load.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "poll_loop.hpp"
#include "record_not_kept.hpp"
#include "record_writers.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/client/line/monitor_line.hpp"

namespace veltrix::appmodel {

namespace {

// The model's own writer of the last run's result.
using LoadResultWriter = void (MonitorModel::*)(const std::optional<tasks::load::LoadReport>&);

using monitor_detail::MonitorWriters;

// One poll into the record: its load (even from a poll cut short), a load
// run it saw end, and, when the poll ran whole, its sample and events.
void apply_poll(MonitorState& record, const session::MonitorPoll& poll,
                const QPointer<MonitorModel>& model, LoadResultWriter write_result,
                const MonitorWriters& write) {
  (record.*write.load)(poll.load);
  if (poll.ended_load) {
    auto loads = record.loads();
    loads.push_back(*poll.ended_load);
    (record.*write.loads)(loads);
    if (model) (model.data()->*write_result)(poll.ended_load);
  }
  if (poll.cut) return;
  (record.*write.polls)(record.polls() + 1);
  (record.*write.latest)(poll.sample);
  if (poll.sample) (record.*write.add_sample)(*poll.sample);
  if (!poll.events.empty()) {
    std::vector<MonitorState::Event> events;
    events.reserve(poll.events.size());
    for (const auto& event : poll.events) events.push_back(event.event);
    (record.*write.add_events)(events);
  }
}

// A failed poll: a load in progress is stopped and filed, the failure shown,
// and the record no longer runs (it is not ended: the engine's monitor stays
// open until the stop). The load's stop is waited for only while the poll's
// task is not abandoned: a line let go may never answer it.
QCoro::Task<> poll_failed(TaskHandle self, std::shared_ptr<MonitorState> record,
                          std::exception_ptr failure, LineOf<client::MonitorLine> line,
                          QPointer<MonitorModel> model, LoadResultWriter write_result,
                          MonitorWriters write, CoreActions* core) {
  if (record->load()) {
    auto ending = monitor_detail::end_load(record, line, write, self);
    auto report = co_await ending;
    if (report && model) (model.data()->*write_result)(report);
  }
  if (model) core->fail(failure);
  ((*record).*write.running)(false);
}

}  // namespace

void MonitorModel::start_monitor(std::chrono::milliseconds interval) {
  const std::optional<std::string> uid = facts_.selected_uid();
  if (!uid) return;
  LineOf<client::MonitorLine> line = actions_.client_for(*uid);
  if (!line) return;
  stop_monitor();
  set_monitor_client(line);
  std::optional<TaskHandle> stopping = monitor_stopping();
  const std::uint64_t start = ++monitor_starts_;
  actions_.run([this, uid = *uid, line, interval, stopping, start]() -> QCoro::Task<> {
    ModelGuard held = actions_.guard();
    // The monitor stopped before ends first, however it ends (at once when there is none).
    auto waiting = heard_while(held, stopping ? stopping->done() : QtFuture::makeReadyFuture());
    std::optional<Heard<void>> stopped = co_await waiting;
    if (!stopped) co_return;
    const std::uint64_t stops = monitor_stops_;
    auto starting = answer_while(held, line->monitor_start(uid));
    std::optional<Snapshot> started = co_await starting;
    if (!started) co_return;
    if (monitor_client() != line) {
      // Replaced meanwhile by a monitor on another line (a rig's other
      // universe), whose stop could not reach this one: its engine monitor
      // ends here, and the model takes none.
      auto ending = heard_while(held, line->monitor_stop());
      co_await ending;
      co_return;
    }
    if (unwanted_start_ == start) {
      // The load test sheet it was started for closed before it stood: the
      // engine's monitor ends again and the model takes none.
      unwanted_start_.reset();
      auto ending = heard_while(held, line->monitor_stop());  // a stop that fails has nothing left open
      co_await ending;
      co_return;
    }
    // A stop asked meanwhile ran after this start on the line: the engine's
    // monitor is ended, and the model takes none.
    if (monitor_stops_ != stops) co_return;
    Snapshot baseline = std::move(*started);
    Q_EMIT monitor_started();
    auto record =
        std::make_shared<MonitorState>(uid, baseline, interval, actions_.services().platform);
    record->set_running(true);
    standing_ = record;
    standing_start_ = start;
    set_monitor(record);
    auto taking = reading_.take_in(uid, baseline, line, ReadingModel::SnapshotFrom::Monitor);
    if (!co_await taking) co_return;
    // Stopped while its baseline was taken in (another start, a stop): no
    // poll starts, which nothing would stop.
    if (record->ended()) co_return;

    QPointer<MonitorModel> model(this);
    std::weak_ptr<MonitorState> weak = record;
    const LoadResultWriter write_result = &MonitorModel::set_load_result;
    const MonitorWriters write = monitor_writers();
    record->task = start_task(
        [model, write_result, write, core = &actions_, weak, line,
         clock = actions_.services().clock](TaskHandle self) {
          return monitor_detail::poll_loop<MonitorState>(
              self, clock, weak, line,
              [model, write_result, write, core](MonitorState& state,
                                                 const session::MonitorPoll& poll) {
                apply_poll(state, poll, model, write_result, write);
                monitor_detail::say_records_not_kept(poll, model, core);
              },
              [line, model, write_result, write, core](TaskHandle self,
                                                       std::shared_ptr<MonitorState> state,
                                                       std::exception_ptr failure) {
                return poll_failed(self, std::move(state), failure, line, model, write_result,
                                   write, core);
              });
        });
    keep_poll(*record->task);
  });
}

}  // namespace veltrix::appmodel
