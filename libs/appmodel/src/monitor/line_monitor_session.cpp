// Starting the monitor of a whole line (one universe of a rig, or the single
// line) and its polls: the engine chooses the units, their baselines become
// their latest snapshots (a unit the model did not list joins the list), and
// a poll of the line every interval fills the record until the stop ends it
// or a poll fails.

#include <qcoro/qcorofuture.h>

#include <QtCore/QPointer>
#include <algorithm>
#include <utility>

#include "answer_while.hpp"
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

// One line poll into the record, unless it was cut short: each watched
// unit's sample by place (extra places ignored; an empty place leaves the
// unit as it was), then the line's events.
void apply_line_poll(LineMonitorState& record, const session::MonitorPoll& poll,
                     const monitor_detail::LineMonitorWriters& write) {
  if (poll.cut) return;
  (record.*write.polls)(record.polls() + 1);
  auto latest = record.latest();
  std::vector<std::pair<std::string, LineMonitorState::Sample>> fresh;
  const std::size_t places = std::min(record.uids.size(), poll.samples.size());
  for (std::size_t place = 0; place < places; ++place) {
    const auto& sample = poll.samples[place];
    if (!sample) continue;
    latest[record.uids[place]] = *sample;
    fresh.emplace_back(record.uids[place], *sample);
  }
  (record.*write.latest)(latest);
  (record.*write.add_samples)(fresh);
  (record.*write.add_events)(poll.events);
}

}  // namespace

void MonitorModel::start_line_monitor(std::chrono::milliseconds interval, bool sensors) {
  std::optional<std::uint16_t> universe;
  if (facts_.rig_connected()) {
    universe = actions_.selected_universe();
    if (!universe && facts_.selected_uid()) {
      const auto& rows = facts_.fixtures();
      auto row = std::find_if(rows.begin(), rows.end(),
                              [&](const Fixture& f) { return f.uid == *facts_.selected_uid(); });
      if (row != rows.end()) universe = row->universe;
    }
  }
  LineOf<client::MonitorLine> line = actions_.client_for_universe(universe);
  if (!line) return;
  stop_monitor();
  set_monitor_client(line);
  actions_.set_mode(DetailMode::Monitor);
  if (!facts_.selected_uid()) {
    const auto& rows = facts_.fixtures();
    auto first = std::find_if(rows.begin(), rows.end(),
                              [&](const Fixture& f) { return f.universe == universe; });
    if (first != rows.end()) actions_.select(first->uid);
  }
  std::optional<TaskHandle> stopping = monitor_stopping();
  actions_.run([this, line, interval, sensors, universe, stopping]() -> QCoro::Task<> {
    ModelGuard held = actions_.guard();
    // The monitor stopped before ends first, however it ends (at once when there is none).
    auto waiting = heard_while(held, stopping ? stopping->done() : QtFuture::makeReadyFuture());
    std::optional<Heard<void>> stopped = co_await waiting;
    if (!stopped) co_return;
    const std::uint64_t stops = monitor_stops_;
    auto starting = answer_while(held, line->monitor_start_line({}, sensors));
    std::optional<session::LineStart> start = co_await starting;
    if (!start) co_return;
    if (monitor_client() != line) {
      // Replaced meanwhile by a monitor on another line (a rig's other
      // universe): its engine monitor ends here, and the model takes none.
      auto ending = heard_while(held, line->monitor_stop());
      co_await ending;
      co_return;
    }
    // A stop asked meanwhile ran after this start on the line: the engine's
    // monitor is ended, and the model takes none.
    if (monitor_stops_ != stops) co_return;
    Q_EMIT monitor_started();
    // The record takes the baselines over, and the model's readings share
    // them: no unit's snapshot is copied.
    auto record = std::make_shared<LineMonitorState>(std::move(*start), interval, sensors,
                                                     actions_.services().clock->now());
    record->universe = universe;
    record->set_running(true);
    set_line_monitor(record);

    ReadingModel::Baselines baselines;
    baselines.reserve(record->uids.size());
    for (const std::string& uid : record->uids) baselines.emplace_back(uid, record->baselines.at(uid));
    auto refreshing = reading_.take_in_baselines(std::move(baselines), universe);
    if (!co_await refreshing) co_return;
    // Stopped while its baselines were taken in (another start, a stop):
    // no poll starts, which nothing would stop.
    if (record->ended()) co_return;

    QPointer<MonitorModel> model(this);
    std::weak_ptr<LineMonitorState> weak = record;
    const monitor_detail::LineMonitorWriters write = line_monitor_writers();
    record->task = start_task(
        [model, write, core = &actions_, weak, line,
         clock = actions_.services().clock](TaskHandle self) {
          return monitor_detail::poll_loop<LineMonitorState>(
              self, clock, weak, line,
              [model, write, core](LineMonitorState& state, const session::MonitorPoll& poll) {
                apply_line_poll(state, poll, write);
                monitor_detail::say_records_not_kept(poll, model, core);
              },
              [model, write, core](TaskHandle, std::shared_ptr<LineMonitorState> state,
                                   std::exception_ptr failure) -> QCoro::Task<> {
                if (model) core->fail(failure);
                ((*state).*write.running)(false);
                co_return;
              });
        });
    keep_poll(*record->task);
  });
}

}  // namespace veltrix::appmodel
