// Disconnecting: every loop and task on the line stops, the line is asked
// in the background to end what it still holds (lit identify, held DMX
// output, an unfinished channel walk), and every field that describes the
// line is emptied. The connection epoch rises, so work of the old line
// that is still waiting writes nothing when it resumes.
//
// The background calls keep the old client until they have run (its
// executor would drop them otherwise) and then let it go. Until every old
// client is gone its port stays open: work still running on it (a read
// still waiting on the old line) holds it as long as the calls do. A connect
// on that port awaits the port's barrier (port_drains_), which opens once
// every old client is gone or the release limit has passed, so a tty is
// never opened twice while the old session still talks on it. A rig's
// universes have the same barrier (rig_drains_, connect/rig_barrier.hpp).

#include <qcoro/qcorofuture.h>

#include <QtCore/QPromise>
#include <atomic>
#include <utility>

#include "connect/rig_barrier.hpp"

#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/release_limit.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/rig/rig_model.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/client/line/line_client.hpp"
#include "veltrix/client/line/serial_executor.hpp"

namespace veltrix::appmodel {

namespace {

// Awaits the calls left running on the old line, ignoring how they end,
// then lets the clients go.
QCoro::Task<> drain(std::vector<QFuture<void>> calls, std::vector<std::shared_ptr<void>> held) {
  for (auto& call : calls) {
    try {
      co_await call;
    } catch (...) {
      // Nothing of a line being let go is reported.
    }
  }
  client::start_in_background([held = std::move(held)]() mutable { held.clear(); });
}

// A port's barrier: finishes once `gone` has (the old client destroyed, its
// port closed) or once `limit` has, whichever comes first. The continuations
// run on whichever thread finishes their future.
QFuture<void> port_barrier(QFuture<void> gone, QFuture<void> limit) {
  auto barrier = std::make_shared<QPromise<void>>();
  barrier->start();
  auto opened = std::make_shared<std::atomic<bool>>(false);
  auto open = [barrier, opened] {
    if (!opened->exchange(true)) barrier->finish();
  };
  gone.then(open);
  limit.then(open);
  return barrier->future();
}

template <class T>
QFuture<void> ignoring_result(QFuture<T> call) {
  return call.then([](const T&) {}).onFailed([] {});
}

inline QFuture<void> ignoring_result(QFuture<void> call) {
  return call.onFailed([] {});
}

}  // namespace

void ConnectModel::disconnect() {
  actions_.grow_connection_epoch();
  if (widget_watch()) widget_watch()->cancel();
  set_widget_watch(std::nullopt);
  std::optional<std::string> port =
      widget_port() ? std::optional<std::string>(widget_port()->path) : opening_port();
  set_widget_port(std::nullopt);
  if (replug_watch()) replug_watch()->cancel();
  set_replug_watch(std::nullopt);
  set_reconnected_at(std::nullopt);
  later_->reading.set_searched_at(std::nullopt);
  later_->watch.set_silent_since({});
  readings_.set_left_alone({});
  later_->plan.set_line_plan(std::nullopt);
  later_->plan.set_line_put_back({});
  if (later_->wire_log.wire_log() &&
      later_->wire_log.wire_log()->source == WireLogState::Source::Connection)
    later_->wire_log.set_wire_log(std::nullopt);
  later_->rig.set_rig(std::nullopt);
  if (later_->watch.presence_watch()) later_->watch.presence_watch()->cancel();
  later_->watch.set_presence_watch(std::nullopt);
  later_->monitor.stop_monitor();
  later_->output.stop_walk();
  later_->agent.stop_agent_server();

  // What the line still holds ends in the background; nothing is awaited.
  std::vector<QFuture<void>> calls;
  std::vector<std::shared_ptr<void>> clients;
  for (const std::string& uid : later_->output.identifying())
    if (LineClientPtr line = actions_.client_for(uid)) {
      calls.push_back(ignoring_result(line->set_identify_lit(uid, false)));
      clients.push_back(line);
    }
  later_->output.set_identifying({});
  if (later_->output.dmx_hold()) {
    if (LineClientPtr line = later_->output.dmx_client() ? later_->output.dmx_client()
                                                                : actions_.client()) {
      calls.push_back(ignoring_result(line->stop_dmx()));
      clients.push_back(line);
    }
  }
  // A walk still open has not been finished yet: its record comes only from
  // finishing it. One already filed holds its record and is not finished again.
  if (later_->output.channel_walk() && !later_->output.channel_walk()->record) {
    if (LineClientPtr line = later_->output.channel_walk_client()
                                 ? later_->output.channel_walk_client()
                                 : actions_.client()) {
      calls.push_back(ignoring_result(line->channel_walk_finish()));
      clients.push_back(line);
    }
  }
  later_->output.set_channel_walk(std::nullopt);
  later_->output.end_rehold();
  later_->output.set_dmx_hold(std::nullopt);
  later_->output.set_dmx_resting({});
  later_->output.set_dmx_held_sheet(std::nullopt);
  later_->output.set_dmx(std::nullopt);
  later_->output.set_can_send_dmx(false);

  if (actions_.client()) clients.push_back(actions_.client());
  for (const auto& [universe, line] : actions_.rig_lines()) clients.push_back(line);
  // The port is the line client's, whoever else still holds that client.
  if (port && actions_.client())
    port_drains_.insert_or_assign(
        *port, port_barrier(actions_.client()->gone(), actions_.services().clock->after(release_limit())));
  if (actions_.rig_connection())
    rig_drains_ = rig_barrier(*actions_.rig_connection(), actions_.services().clock->after(release_limit()), this);
  if (actions_.rig_client()) clients.push_back(actions_.take_rig_client());
  if (!clients.empty()) drain(std::move(calls), std::move(clients));

  actions_.set_client(nullptr);
  actions_.set_rig_connection(nullptr);
  actions_.set_rig_lines({});
  later_->monitor.set_monitor_client(nullptr);
  later_->output.set_walk_client(nullptr);
  later_->repair.set_template_client(nullptr);
  later_->output.set_dmx_client(nullptr);
  later_->output.set_channel_walk_client(nullptr);
  actions_.set_is_simulated(false);
  actions_.set_connection(Connection::disconnected());

  actions_.set_fixtures({});
  actions_.set_universes({});
  actions_.set_across({});
  actions_.set_rig_notices({});
  actions_.set_selected_universe(std::nullopt);
  actions_.set_shows_line(false);
  actions_.set_expanded_universes({});
  later_->reading.set_unresolved({});
  later_->reading.set_roster(std::nullopt);
  later_->reading.set_line_findings({});
  readings_.set_snapshots({});
  readings_.set_not_read({});
  later_->library.set_pid_exports({});
  actions_.set_selected_uid(std::nullopt);
  // A read still waiting on the old line ends unseen: the unit reads afresh
  // on the next line.
  later_->reading.forget_read_turns();
  readings_.set_reading({});
  later_->knowledge.forget_complaints_asked();
  later_->output.forget_identify_asked();

  later_->monitor.set_monitor(nullptr);
  later_->monitor.set_line_monitor(nullptr);
  later_->repair.set_compare_offer(nullptr);
  later_->knowledge.set_complaints({});
  later_->knowledge.set_complaint_readings({});
  later_->output.set_walk(nullptr);
  later_->change.set_label_edit(std::nullopt);
  later_->repair.set_finish(std::nullopt);
  later_->repair.set_template_sheet(std::nullopt);
}

}  // namespace veltrix::appmodel
