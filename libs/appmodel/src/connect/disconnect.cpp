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
// never opened twice while the old session still talks on it.

#include <qcoro/qcorofuture.h>

#include <QtCore/QPromise>
#include <atomic>
#include <utility>

#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/release_limit.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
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
  model_.grow_connection_epoch();
  if (widget_watch()) widget_watch()->cancel();
  set_widget_watch(std::nullopt);
  std::optional<std::string> port =
      widget_port() ? std::optional<std::string>(widget_port()->path) : opening_port();
  set_widget_port(std::nullopt);
  if (replug_watch()) replug_watch()->cancel();
  set_replug_watch(std::nullopt);
  set_reconnected_at(std::nullopt);
  model_.reading_model().set_searched_at(std::nullopt);
  model_.watch_model().set_silent_since({});
  model_.readings().set_left_alone({});
  model_.plan_model().set_line_plan(std::nullopt);
  model_.plan_model().set_line_put_back({});
  if (model_.wire_log_model().wire_log() &&
      model_.wire_log_model().wire_log()->source == WireLogState::Source::Connection)
    model_.wire_log_model().set_wire_log(std::nullopt);
  model_.rig_model().set_rig(std::nullopt);
  if (model_.watch_model().presence_watch()) model_.watch_model().presence_watch()->cancel();
  model_.watch_model().set_presence_watch(std::nullopt);
  model_.monitor_model().stop_monitor();
  model_.output_model().stop_walk();
  model_.agent_model().stop_agent_server();

  // What the line still holds ends in the background; nothing is awaited.
  std::vector<QFuture<void>> calls;
  std::vector<std::shared_ptr<void>> clients;
  for (const std::string& uid : model_.output_model().identifying())
    if (LineClientPtr line = model_.client_for(uid)) {
      calls.push_back(ignoring_result(line->set_identify_lit(uid, false)));
      clients.push_back(line);
    }
  model_.output_model().set_identifying({});
  if (model_.output_model().dmx_hold()) {
    if (LineClientPtr line = model_.output_model().dmx_client() ? model_.output_model().dmx_client()
                                                                : model_.client()) {
      calls.push_back(ignoring_result(line->stop_dmx()));
      clients.push_back(line);
    }
  }
  // A walk still open has not been finished yet: its record comes only from
  // finishing it. One already filed holds its record and is not finished again.
  if (model_.output_model().channel_walk() && !model_.output_model().channel_walk()->record) {
    if (LineClientPtr line = model_.output_model().channel_walk_client()
                                 ? model_.output_model().channel_walk_client()
                                 : model_.client()) {
      calls.push_back(ignoring_result(line->channel_walk_finish()));
      clients.push_back(line);
    }
  }
  model_.output_model().set_channel_walk(std::nullopt);
  model_.output_model().end_rehold();
  model_.output_model().set_dmx_hold(std::nullopt);
  model_.output_model().set_dmx_resting({});
  model_.output_model().set_dmx_held_sheet(std::nullopt);
  model_.output_model().set_dmx(std::nullopt);
  model_.output_model().set_can_send_dmx(false);

  if (model_.client()) clients.push_back(model_.client());
  for (const auto& [universe, line] : model_.rig_lines()) clients.push_back(line);
  // The port is the line client's, whoever else still holds that client.
  if (port && model_.client())
    port_drains_.insert_or_assign(
        *port, port_barrier(model_.client()->gone(), model_.services().clock->after(release_limit())));
  if (model_.rig_client()) clients.push_back(model_.take_rig_client());
  if (!clients.empty()) drain(std::move(calls), std::move(clients));

  model_.set_client(nullptr);
  model_.set_rig_connection(nullptr);
  model_.set_rig_lines({});
  model_.monitor_model().set_monitor_client(nullptr);
  model_.output_model().set_walk_client(nullptr);
  model_.repair_model().set_template_client(nullptr);
  model_.output_model().set_dmx_client(nullptr);
  model_.output_model().set_channel_walk_client(nullptr);
  model_.set_is_simulated(false);
  model_.set_connection(Connection::disconnected());

  model_.set_fixtures({});
  model_.set_universes({});
  model_.set_across({});
  model_.set_rig_notices({});
  model_.set_selected_universe(std::nullopt);
  model_.set_shows_line(false);
  model_.set_expanded_universes({});
  model_.reading_model().set_unresolved({});
  model_.reading_model().set_roster(std::nullopt);
  model_.reading_model().set_line_findings({});
  model_.readings().set_snapshots({});
  model_.readings().set_not_read({});
  model_.library_model().set_pid_exports({});
  model_.set_selected_uid(std::nullopt);
  // A read still waiting on the old line ends unseen: the unit reads afresh
  // on the next line.
  model_.reading_model().forget_read_turns();
  model_.readings().set_reading({});
  model_.knowledge_model().forget_complaints_asked();
  model_.output_model().forget_identify_asked();

  model_.monitor_model().set_monitor(nullptr);
  model_.monitor_model().set_line_monitor(nullptr);
  model_.repair_model().set_compare_offer(nullptr);
  model_.knowledge_model().set_complaints({});
  model_.knowledge_model().set_complaint_readings({});
  model_.output_model().set_walk(nullptr);
  model_.change_model().set_label_edit(std::nullopt);
  model_.repair_model().set_finish(std::nullopt);
  model_.repair_model().set_template_sheet(std::nullopt);
}

}  // namespace veltrix::appmodel
