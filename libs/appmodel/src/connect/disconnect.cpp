// Disconnecting: every loop and task on the line stops, the line is asked
// in the background to end what it still holds (lit identify, held DMX
// output, an unfinished channel walk), and every field that describes the
// line is emptied. The connection epoch rises, so work of the old line
// that is still waiting writes nothing when it resumes.
//
// The background calls keep the old client until they have run (its
// executor would drop them otherwise) and then let it go. While they run
// the old client still holds its port: a connect on that port awaits them
// (port_drains_), so a tty is never opened twice.

#include <qcoro/qcorofuture.h>

#include <QtCore/QPromise>
#include <utility>

#include "veltrix/appmodel/app_model.hpp"

namespace veltrix::appmodel {

namespace {

// Awaits the calls left running on the old line, ignoring how they end,
// lets the clients go, then finishes `drained`.
QCoro::Task<> drain(std::vector<QFuture<void>> calls, std::vector<std::shared_ptr<void>> held,
                    std::shared_ptr<QPromise<void>> drained) {
  for (auto& call : calls) {
    try {
      co_await call;
    } catch (...) {
      // Nothing of a line being let go is reported.
    }
  }
  client::start_in_background([held = std::move(held), drained]() mutable {
    held.clear();
    drained->finish();
  });
}

template <class T>
QFuture<void> ignoring_result(QFuture<T> call) {
  return call.then([](const T&) {}).onFailed([] {});
}

inline QFuture<void> ignoring_result(QFuture<void> call) {
  return call.onFailed([] {});
}

}  // namespace

void AppModel::disconnect() {
  ++connection_epoch_;
  if (widget_watch()) widget_watch()->cancel();
  set_widget_watch(std::nullopt);
  std::optional<std::string> port =
      widget_port() ? std::optional<std::string>(widget_port()->path) : opening_port();
  set_widget_port(std::nullopt);
  if (replug_watch()) replug_watch()->cancel();
  set_replug_watch(std::nullopt);
  set_reconnected_at(std::nullopt);
  set_searched_at(std::nullopt);
  set_silent_since({});
  set_left_alone({});
  set_line_plan(std::nullopt);
  set_line_put_back({});
  if (wire_log() && wire_log()->source == WireLogState::Source::Connection)
    set_wire_log(std::nullopt);
  set_rig(std::nullopt);
  if (presence_watch()) presence_watch()->cancel();
  set_presence_watch(std::nullopt);
  stop_monitor();
  stop_walk();
  stop_agent_server();

  // What the line still holds ends in the background; nothing is awaited.
  std::vector<QFuture<void>> calls;
  std::vector<std::shared_ptr<void>> clients;
  for (const std::string& uid : identifying())
    if (LineClientPtr line = client_for(uid)) {
      calls.push_back(ignoring_result(line->set_identify_lit(uid, false)));
      clients.push_back(line);
    }
  set_identifying({});
  if (dmx_hold()) {
    if (LineClientPtr line = dmx_client() ? dmx_client() : client()) {
      calls.push_back(ignoring_result(line->stop_dmx()));
      clients.push_back(line);
    }
  }
  // A walk still open has not been finished yet: its record comes only from
  // finishing it. One already filed holds its record and is not finished again.
  if (channel_walk() && !channel_walk()->record) {
    if (LineClientPtr line = channel_walk_client() ? channel_walk_client() : client()) {
      calls.push_back(ignoring_result(line->channel_walk_finish()));
      clients.push_back(line);
    }
  }
  set_channel_walk(std::nullopt);
  end_rehold();
  set_dmx_hold(std::nullopt);
  set_dmx_resting({});
  set_dmx_held_sheet(std::nullopt);
  set_dmx(std::nullopt);
  set_can_send_dmx(false);

  if (client()) clients.push_back(client());
  for (const auto& [universe, line] : rig_lines()) clients.push_back(line);
  if (rig_client_) clients.push_back(std::exchange(rig_client_, nullptr));
  if (!clients.empty()) {
    auto drained = std::make_shared<QPromise<void>>();
    drained->start();
    if (port) port_drains_.insert_or_assign(*port, drained->future());
    drain(std::move(calls), std::move(clients), drained);
  }

  set_client(nullptr);
  set_rig_connection(nullptr);
  set_rig_lines({});
  set_monitor_client(nullptr);
  set_walk_client(nullptr);
  set_template_client(nullptr);
  set_dmx_client(nullptr);
  set_channel_walk_client(nullptr);
  set_is_simulated(false);
  set_connection(Connection::disconnected());

  set_fixtures({});
  set_universes({});
  set_across({});
  set_rig_notices({});
  set_selected_universe(std::nullopt);
  set_shows_line(false);
  set_expanded_universes({});
  set_unresolved({});
  set_roster(std::nullopt);
  set_line_findings({});
  set_snapshots({});
  set_not_read({});
  set_pid_exports({});
  set_selected_uid(std::nullopt);
  // A read still waiting on the old line ends unseen: the unit reads afresh
  // on the next line.
  read_turns_.clear();
  set_reading({});
  complaints_asked_.clear();
  identify_asked_.clear();

  set_monitor(nullptr);
  set_line_monitor(nullptr);
  set_compare_offer(nullptr);
  set_complaints({});
  set_complaint_readings({});
  set_walk(nullptr);
  set_label_edit(std::nullopt);
  set_finish(std::nullopt);
  set_template_sheet(std::nullopt);
}

}  // namespace veltrix::appmodel
