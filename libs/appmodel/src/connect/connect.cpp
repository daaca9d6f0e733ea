// Connecting a line or a rig: every way of connecting ends here. The
// previous line is let go, the model shows "Connecting…", the client is
// built off the GUI thread and then adopted.
//
// An attempt goes on only while the connection epoch it began with holds:
// a newer connect (or a disconnect) raises it, and the older attempt then
// lets its client go and writes nothing, so it cannot overwrite the newer
// connection.

#include <qcoro/qcorofuture.h>

#include <QtCore/QCoreApplication>

#include "connect/let_go.hpp"
#include "failure_text.hpp"
#include "veltrix/appmodel/app_model.hpp"

namespace veltrix::appmodel {

namespace {

bool is_widget_failure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ClientError& error) {
    return error.is_widget();
  } catch (...) {
    return false;
  }
}

}  // namespace

void AppModel::connect(const std::string& description, const std::optional<std::string>& port,
                       std::function<QFuture<LineClientPtr>()> make) {
  disconnect();
  set_ended_wire_log(std::nullopt);
  if (wire_log() && wire_log()->source == WireLogState::Source::Ended) set_wire_log(std::nullopt);
  set_connection(Connection::connecting());
  set_show_connect(false);
  set_connect_error(std::nullopt);
  set_opening_port(port);
  Guard guard = this->guard();
  run([this, description, port, make = std::move(make), guard]() -> QCoro::Task<> {
        auto attempt = connect_attempt(description, port, make, guard);
        co_await attempt;
      },
      // Also after a "widget-gone" during the first discovery: the replug
      // wait goes on behind "Not connected".
      [this] { set_connection(Connection::disconnected()); });
}

QCoro::Task<> AppModel::connect_attempt(std::string description, std::optional<std::string> port,
                                        std::function<QFuture<LineClientPtr>()> make,
                                        Guard guard) {
  // The previous client of this port first ends its last calls and lets
  // the port go: a tty is never opened twice.
  if (port) {
    if (auto drain = port_drains_.find(*port); drain != port_drains_.end()) {
      QFuture<void> drained = drain->second;
      co_await drained;
      if (!guard.holds()) co_return;
    }
  }

  LineClientPtr line;
  std::exception_ptr failure;
  try {
    auto opening = make();
    line = co_await opening;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!guard.holds()) {
    let_go(std::move(line));
    co_return;
  }
  if (failure) {
    clear_opening_port(port);
    if (!is_widget_failure(failure)) std::rethrow_exception(failure);
    // A widget that cannot be opened: no banner; the connect dialog shows why.
    set_connection(Connection::disconnected());
    set_connect_error(failure_text(temperature_unit(), failure));
    show_connect_unless_recovering();
    co_return;
  }

  try {
    auto adopting = adopt(line, description, port);
    co_await adopting;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!guard.holds()) co_return;
  clear_opening_port(port);
  if (failure) std::rethrow_exception(failure);
}

void AppModel::clear_opening_port(const std::optional<std::string>& port) {
  if (port && opening_port() == port) set_opening_port(std::nullopt);
}

void AppModel::connect_simulated() {
  connect("Simulator", std::nullopt, [clients = services_.clients] { return clients->simulated(); });
  set_is_simulated(true);
}

void AppModel::connect_replay(const std::vector<std::string>& logs) {
  connect("Recording", std::nullopt,
          [clients = services_.clients, logs] { return clients->replayed(logs); });
  set_is_simulated(true);
}

void AppModel::connect_port(const session::PortInfo& port) {
  connect(port.display_name, port.name,
          [clients = services_.clients, name = port.name] { return clients->open(name); });
}

void AppModel::connect_path(const std::string& path) {
  connect(path, path, [clients = services_.clients, path] { return clients->open(path); });
}

void AppModel::connect_rig(const std::optional<std::string>& address,
                           const std::vector<std::uint16_t>& universes) {
  connect_rig(false, [clients = services_.clients, address, universes] {
    return clients->rig(address, universes, false);
  });
}

void AppModel::connect_simulated_rig(const std::vector<std::uint16_t>& universes) {
  connect_rig(true, [clients = services_.clients, universes] {
    return clients->rig(std::nullopt, universes, true);
  });
}

void AppModel::connect_rig(bool simulated,
                           std::function<QFuture<std::shared_ptr<session::Rig>>()> make) {
  disconnect();
  set_is_simulated(simulated);
  set_ended_wire_log(std::nullopt);
  if (wire_log() && wire_log()->source == WireLogState::Source::Ended) set_wire_log(std::nullopt);
  set_connection(Connection::connecting());
  set_show_connect(false);
  set_connect_error(std::nullopt);
  Guard guard = this->guard();
  run([this, make = std::move(make), simulated, guard]() -> QCoro::Task<> {
        auto attempt = rig_attempt(make, simulated, guard);
        co_await attempt;
      },
      [this] { set_connection(Connection::disconnected()); });
}

QCoro::Task<> AppModel::rig_attempt(std::function<QFuture<std::shared_ptr<session::Rig>>()> make,
                                    bool simulated, Guard guard) {
  std::shared_ptr<session::Rig> rig;
  std::exception_ptr failure;
  try {
    auto opening = make();
    rig = co_await opening;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!guard.holds()) {
    let_go(std::move(rig));
    co_return;
  }
  if (failure) {
    // Any rig that cannot be opened: no banner; the connect dialog shows why.
    set_connection(Connection::disconnected());
    set_connect_error(failure_text(temperature_unit(), failure));
    show_connect_unless_recovering();
    co_return;
  }
  try {
    auto adopting = adopt(std::move(rig), simulated);
    co_await adopting;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure && guard.holds()) std::rethrow_exception(failure);
}

}  // namespace veltrix::appmodel
