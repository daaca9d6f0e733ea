// Disconnecting: the connection epoch rises, so work of the old line that
// is still waiting writes nothing when it resumes; the connection's own
// watches stop; the core announces that the line is let go, and each
// feature model lets go of its own work in its own files (line_let_go.cpp
// of its folder), handing back what the line must still be asked to end
// (lit identify, held DMX output, an unfinished channel walk); then the
// line's clients and every core field that describes the line are emptied.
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

#include <utility>

#include "connect/port_barrier.hpp"
#include "port_identity.hpp"
#include "connect/rig_barrier.hpp"
#include "line_answer.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/line_let_go.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/planted_fault.hpp"
#include "veltrix/appmodel/release_limit.hpp"
#include "veltrix/client/line/line_client.hpp"
#include "veltrix/client/line/serial_executor.hpp"

namespace veltrix::appmodel {

namespace {

// Awaits the calls left running on the old line, ignoring how they end,
// then lets the clients go.
QCoro::Task<> drain(std::vector<QFuture<void>> calls, std::vector<std::shared_ptr<void>> held) {
  for (auto& call : calls) {
    try {
      auto ending = answer_of(call);
      co_await ending;
    } catch (...) {
      // Nothing of a line being let go is reported.
    }
  }
  client::start_in_background([held = std::move(held)]() mutable { held.clear(); });
}

}  // namespace

void ConnectModel::disconnect() {
  // The epoch grows first: work of the line that resumes from here on,
  // inside the features' own letting go too, writes nothing.
  LineLetGo going;
  going.epoch = actions_.connection_epoch();
  actions_.grow_connection_epoch();
  if (widget_watch() && !planted(PlantedFault::timers_still_wait)) widget_watch()->cancel();
  set_widget_watch(std::nullopt);
  std::optional<std::string> port =
      widget_port() ? std::optional<std::string>(widget_port()->path) : opening_port();
  set_widget_port(std::nullopt);
  if (replug_watch()) replug_watch()->abandon();
  set_replug_watch(std::nullopt);
  set_reconnected_at(std::nullopt);

  // Every feature lets go of its own work while the line's clients are
  // still set; what the line must still end comes back as calls to run in
  // the background, nothing awaited.
  actions_.let_line_go(going);
  for (const std::function<void()>& step : going.last) step();

  std::vector<std::shared_ptr<void>> clients = std::move(going.held);
  if (actions_.client()) clients.push_back(actions_.client());
  for (const auto& [universe, line] : actions_.rig_lines()) clients.push_back(line);
  // The port is the line client's, whoever else still holds that client.
  if (port && actions_.client())
    port_drains_.insert_or_assign(
        port_identity(*port), port_barrier(actions_.client()->gone(), actions_.services().clock->after(release_limit())));
  if (actions_.rig_connection())
    rig_drains_ = rig_barrier(*actions_.rig_connection(), actions_.services().clock->after(release_limit()), this);
  if (actions_.rig_client()) clients.push_back(actions_.take_rig_client());
  if (!clients.empty()) drain(std::move(going.calls), std::move(clients));

  actions_.set_client(nullptr);
  actions_.set_rig_connection(nullptr);
  actions_.set_rig_lines({});
  actions_.set_is_simulated(false);
  actions_.set_connection(Connection::disconnected());

  actions_.set_fixtures({});
  actions_.set_universes({});
  actions_.set_across({});
  actions_.set_rig_notices({});
  actions_.set_selected_universe(std::nullopt);
  actions_.set_shows_line(false);
  actions_.set_expanded_universes({});
  actions_.set_selected_uid(std::nullopt);
}

}  // namespace veltrix::appmodel
