// Waiting for an unplugged widget and reconnecting to it: the model shows
// the line as waiting, looks every two seconds for a port of exactly the
// remembered name (on Linux the /dev/serial/by-id/ link, which a replugged
// widget keeps), opens it and adopts the new client under the same
// description, replacing the widget's banner with a short notice.

#include <qcoro/qcorofuture.h>

#include <QtCore/QCoreApplication>
#include <algorithm>
#include <optional>

#include "answer_while.hpp"
#include "connect/let_go.hpp"
#include "connect/let_go_once_open.hpp"
#include "connect/openings_settled.hpp"
#include "line_answer.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/line_client_factory.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/enttec/port_info.hpp"

namespace veltrix::appmodel {

namespace {

// Opens `path` once a port of that name is listed; a null client while it
// is not. None when the wait was abandoned first (its line let go or
// released to quit): a listing or an opening that never answers ends no
// later than that, and a port opened after it is let go as it comes, the
// quit waiting for it through `settled`.
QCoro::Task<std::optional<LineClientPtr>> open_when_listed(TaskHandle task,
                                                           std::shared_ptr<LineClientFactory> clients,
                                                           std::string path, OpeningSettled settled) {
  QFuture<std::vector<session::PortInfo>> listing = clients->ports();
  QCoro::Task<bool> listing_ended = wait_on(task, listing);
  if (!co_await listing_ended) {
    settled->settle();
    co_return std::nullopt;
  }
  auto listed_answer = answer_of(listing);
  std::vector<session::PortInfo> ports = co_await listed_answer;
  bool listed = std::any_of(ports.begin(), ports.end(),
                            [&](const session::PortInfo& port) { return port.name == path; });
  LineClientPtr opened;
  if (listed) {
    QFuture<LineClientPtr> opening = clients->open(path);
    QCoro::Task<bool> opening_ended = wait_on(task, opening);
    if (!co_await opening_ended) {
      let_go_once_open(opening, settled, [](client::LineClient& line) { return line.gone(); });
      co_return std::nullopt;
    }
    auto opened_answer = answer_of(opening);
    opened = co_await opened_answer;
  }
  co_return opened;
}

// Lets an opened line go, settling its opening once it is closed.
void let_go_settling(LineClientPtr opened, const OpeningSettled& settled) {
  if (opened)
    settle_when(settled, opened->gone());
  else
    settled->settle();
  let_go(std::move(opened));
}

}  // namespace

void ConnectModel::await_replug(const WidgetPort& port) {
  actions_.set_connection(Connection::waiting(port.description));
  QPointer<ConnectModel> self(this);
  std::shared_ptr<ModelClock> clock = actions_.services().clock;
  std::shared_ptr<LineClientFactory> clients = actions_.services().clients;
  std::chrono::milliseconds every = actions_.services().timings.replug_wait;
  set_replug_watch(start_task([self, port, clock, clients, every](TaskHandle task) -> QCoro::Task<> {
    while (!task.cancelled()) {
      QCoro::Task<bool> waiting = sleep_for(task, *clock, every);
      co_await waiting;  // an interrupted wait is only a wait
      if (task.cancelled() || !self) co_return;
      LineClientPtr opened;
      bool failed = false;
      // A quit cancels the wait; a port opened after that is closed, and
      // the quit waits for it.
      OpeningSettled settled = note_opening(self->openings_, port.path);
      try {
        auto looking = open_when_listed(task, clients, port.path, settled);
        std::optional<LineClientPtr> looked = co_await looking;
        if (!looked) co_return;  // abandoned: `settled` is seen to
        opened = std::move(*looked);
      } catch (...) {
        failed = true;  // not listed or not openable yet: look again after the next wait
      }
      if (failed) {
        settled->settle();
        if (task.cancelled() || !self) co_return;
        continue;
      }
      if (task.cancelled() || !self) {
        let_go_settling(std::move(opened), settled);
        co_return;
      }
      if (opened) {
        // Adopted from the event loop once this loop has ended.
        QMetaObject::invokeMethod(
            self.data(),
            [self, opened, port, task, settled]() mutable {
              if (self && !task.cancelled()) {
                settled->settle();
                self->reconnected(std::move(opened), port);
              } else {
                let_go_settling(std::move(opened), settled);
              }
            },
            Qt::QueuedConnection);
        co_return;
      }
      settled->settle();
    }
  }));
}

void ConnectModel::reconnected(LineClientPtr line, const WidgetPort& port) {
  set_replug_watch(std::nullopt);  // the wait itself calls: it ends by itself
  actions_.set_connection(Connection::connecting());
  set_reconnected_at(actions_.services().clock->now());
  ModelGuard guard = actions_.guard();
  auto failed = std::make_shared<bool>(false);
  actions_.run(
      [this, line, port, guard, failed]() -> QCoro::Task<> {
        auto adopting = heard_while(guard, adopt(line, port.description, port.path));
        std::optional<Heard<void>> adopted = co_await adopting;
        // A newer connection has nothing to hear of this one.
        if (adopted && adopted->failure) {
          *failed = true;
          std::rethrow_exception(adopted->failure);
        }
      },
      [this, failed] {
        if (*failed && facts_.connection().kind == Connection::Kind::Connecting)
          actions_.set_connection(Connection::disconnected());
      });
  if (!actions_.error_message() || !actions_.error_is_widget()) return;
  actions_.dismiss_error();
  // The core's actions outlive this model, so they are there while it is.
  QPointer<ConnectModel> self(this);
  CoreActions* core = &actions_;
  std::shared_ptr<ModelClock> clock = actions_.services().clock;
  std::chrono::milliseconds after = actions_.services().timings.reconnect_notice;
  start_task([self, core, clock, after](TaskHandle task) -> QCoro::Task<> {
    QCoro::Task<bool> waiting = sleep_for(task, *clock, after);
    co_await waiting;  // an interrupted wait shows it at once
    if (self)
      core->set_error_message(
          QCoreApplication::translate("AppModel",
                                      "The widget was plugged back in, and the bench reconnected to it.")
              .toStdString());
  });
}

}  // namespace veltrix::appmodel
