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
#include <QtCore/QPromise>

#include "answer_while.hpp"
#include "connect/let_go.hpp"
#include "connect/let_go_once_open.hpp"
#include "connect/openings_settled.hpp"
#include "port_identity.hpp"
#include "connect/rig_barrier.hpp"
#include "failure_text.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/line_client_factory.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/planted_fault.hpp"
#include "veltrix/appmodel/release_limit.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/enttec/port_info.hpp"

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

// Awaits a connection attempt, marking whether it failed: only a failed
// attempt sets the line back to "Not connected".
QCoro::Task<> failing_marks(QCoro::Task<> attempt, std::shared_ptr<bool> failed) {
  try {
    co_await attempt;
  } catch (...) {
    *failed = true;
    throw;
  }
}

}  // namespace

void ConnectModel::connect(const std::string& description, const std::optional<std::string>& port,
                           std::function<QFuture<LineClientPtr>()> make) {
  disconnect();
  features_.wire_log.forget_ended_wire_log();
  actions_.set_connection(Connection::connecting());
  set_show_connect(false);
  set_connect_error(std::nullopt);
  set_opening_port(port);
  ModelGuard guard = actions_.guard();
  auto failed = std::make_shared<bool>(false);
  actions_.run(
      [this, description, port, make = std::move(make), guard, failed]() -> QCoro::Task<> {
        auto attempt = connect_attempt(description, port, make, guard);
        auto marking = failing_marks(std::move(attempt), failed);
        co_await marking;
      },
      // Also after a "widget-gone" during the first discovery: the replug
      // wait goes on behind "Not connected". An attempt a newer one replaced
      // fails nothing: the state is the newer one's.
      [this, failed] {
        if (*failed) actions_.set_connection(Connection::disconnected());
      });
}

QCoro::Task<> ConnectModel::connect_attempt(std::string description,
                                            std::optional<std::string> port,
                                            std::function<QFuture<LineClientPtr>()> make,
                                            ModelGuard guard) {
  // The previous client of this port first ends its last calls and lets
  // the port go: a tty is never opened twice.
  if (port) {
    if (auto drain = port_drains_.find(port_identity(*port)); drain != port_drains_.end()) {
      // A barrier: however it ends, the port is free.
      auto draining = heard_while(guard, drain->second);
      std::optional<Heard<void>> drained = co_await draining;
      if (!drained) co_return;
    }
    // Nor is it opened beside an opening of this port still in flight for
    // a connection replaced meanwhile: that one holds the tty, or is about
    // to, until it has answered and been let go, and this one would find
    // the port busy. Waited for within the release limit; past it the
    // opening below says why it failed.
    if (!guard.holds()) co_return;
    if (Openings same_port = in_flight(openings_, port); !same_port.empty()) {
      auto settling = heard_while(
          guard, openings_settled(std::move(same_port), actions_.services().clock->after(release_limit())));
      std::optional<Heard<void>> quiet = co_await settling;
      if (!quiet) co_return;
    }
  }

  // A quit or a newer connection since: nothing is opened.
  if (!guard.holds()) co_return;
  // A line opened for a connection replaced meanwhile, or answered once the
  // quit began, is let go, so its answer is wanted whether the guard holds
  // or not. A quit waits until it is closed.
  // The attempt waits for the opening only while its guard holds: a
  // disconnect or a quit ends it at once, and the opening is then closed
  // whenever it answers.
  OpeningSettled settled = note_opening(openings_, port);
  QFuture<LineClientPtr> made = make();
  auto waiting = ended_while(guard, QFuture<void>(made));
  if (!co_await waiting &&
      !(planted(PlantedFault::line_adopted_after_quit) && actions_.quitting())) {
    let_go_once_open(made, settled, [](client::LineClient& line) { return line.gone(); });
    co_return;
  }
  LineClientPtr line;
  std::exception_ptr failure;
  try {
    auto opening = answer_of(made);
    line = co_await opening;
  } catch (...) {
    failure = std::current_exception();
  }
  settled->settle();
  if (failure) {
    clear_opening_port(port);
    if (!is_widget_failure(failure)) std::rethrow_exception(failure);
    // A widget that cannot be opened: no banner; the connect dialog shows why.
    actions_.set_connection(Connection::disconnected());
    set_connect_error(failure_text(facts_.temperature_unit(), failure));
    show_connect_unless_recovering();
    co_return;
  }

  auto adopting = heard_while(guard, adopt(line, description, port));
  std::optional<Heard<void>> adopted = co_await adopting;
  if (!adopted) co_return;
  clear_opening_port(port);
  if (adopted->failure) std::rethrow_exception(adopted->failure);
}

QFuture<void> ConnectModel::rig_let_go() const {
  if (rig_drains_) return *rig_drains_;
  QPromise<void> none;
  none.start();
  none.finish();
  return none.future();
}

void ConnectModel::clear_opening_port(const std::optional<std::string>& port) {
  if (port && opening_port() == port) set_opening_port(std::nullopt);
}

void ConnectModel::connect_simulated() {
  connect("Simulator", std::nullopt,
          [clients = actions_.services().clients] { return clients->simulated(); });
  actions_.set_is_simulated(true);
}

void ConnectModel::connect_replay(const std::vector<std::string>& logs) {
  connect("Recording", std::nullopt,
          [clients = actions_.services().clients, logs] { return clients->replayed(logs); });
  actions_.set_is_simulated(true);
}

void ConnectModel::connect_port(const session::PortInfo& port) {
  connect(port.display_name, port.name,
          [clients = actions_.services().clients, name = port.name] { return clients->open(name); });
}

void ConnectModel::connect_path(const std::string& path) {
  connect(path, path, [clients = actions_.services().clients, path] { return clients->open(path); });
}

void ConnectModel::connect_rig(const std::optional<std::string>& address,
                               const std::vector<std::uint16_t>& universes) {
  connect_rig(false, [clients = actions_.services().clients, address, universes] {
    return clients->rig(address, universes, false);
  });
}

void ConnectModel::connect_simulated_rig(const std::vector<std::uint16_t>& universes) {
  connect_rig(true, [clients = actions_.services().clients, universes] {
    return clients->rig(std::nullopt, universes, true);
  });
}

void ConnectModel::connect_rig(
    bool simulated, std::function<QFuture<std::shared_ptr<client::RigConnection>>()> make) {
  disconnect();
  actions_.set_is_simulated(simulated);
  features_.wire_log.forget_ended_wire_log();
  actions_.set_connection(Connection::connecting());
  set_show_connect(false);
  set_connect_error(std::nullopt);
  ModelGuard guard = actions_.guard();
  auto failed = std::make_shared<bool>(false);
  actions_.run(
      [this, make = std::move(make), simulated, guard, failed]() -> QCoro::Task<> {
        auto attempt = rig_attempt(make, simulated, guard);
        auto marking = failing_marks(std::move(attempt), failed);
        co_await marking;
      },
      [this, failed] {
        if (*failed) actions_.set_connection(Connection::disconnected());
      });
}

QCoro::Task<> ConnectModel::rig_attempt(
    std::function<QFuture<std::shared_ptr<client::RigConnection>>()> make, bool simulated,
    ModelGuard guard) {
  // The universes of the rig let go before close first: one is never opened twice.
  if (rig_drains_) {
    auto draining = heard_while(guard, *rig_drains_);
    std::optional<Heard<void>> drained = co_await draining;
    if (!drained) co_return;
  }
  if (!guard.holds()) co_return;
  QPointer<ConnectModel> self(this);
  std::shared_ptr<ModelClock> clock = actions_.services().clock;
  // Nor those of a rig still opening for a connection replaced meanwhile:
  // its universes are open, or about to be, until it has answered and been
  // let go, and this rig would find them "already open". Waited for within
  // the release limit; past it the opening below says why it failed.
  if (Openings opening = in_flight(openings_); !opening.empty()) {
    auto settling = heard_while(guard, openings_settled(std::move(opening), clock->after(release_limit())));
    std::optional<Heard<void>> quiet = co_await settling;
    if (!quiet) co_return;
  }
  if (!guard.holds()) co_return;
  // As a line's opening: a rig opened too late is let go, and a quit waits
  // until its universes are closed.
  OpeningSettled settled = note_opening(openings_);
  QFuture<std::shared_ptr<client::RigConnection>> made = make();
  auto waiting = ended_while(guard, QFuture<void>(made));
  if (!co_await waiting) {
    let_go_once_open(made, settled, [self, clock](const client::RigConnection& rig) {
      return self ? rig_barrier(rig, clock->after(release_limit()), self)
                  : QtFuture::makeReadyFuture();
    });
    co_return;
  }
  std::shared_ptr<client::RigConnection> rig;
  std::exception_ptr failure;
  try {
    auto opening = answer_of(made);
    rig = co_await opening;
  } catch (...) {
    failure = std::current_exception();
  }
  settled->settle();
  if (failure) {
    // Any rig that cannot be opened: no banner; the connect dialog shows why.
    actions_.set_connection(Connection::disconnected());
    set_connect_error(failure_text(facts_.temperature_unit(), failure));
    show_connect_unless_recovering();
    co_return;
  }
  auto adopting = heard_while(guard, adopt(std::move(rig), simulated));
  std::optional<Heard<void>> adopted = co_await adopting;
  if (adopted && adopted->failure) std::rethrow_exception(adopted->failure);
}

}  // namespace veltrix::appmodel
