// Adopting a freshly opened line or rig: the model records it, shows it as
// connected, hands the engine the locale, loads the manufacturer tables,
// starts the library check and the assistant server, and discovers the
// units. Each step goes on only while the connection it began with holds.

#include <qcoro/qcorofuture.h>

#include <QtCore/QCoreApplication>

#include "answer_while.hpp"
#include "field_edits.hpp"
#include "line_answer.hpp"
#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/client/line/line_client.hpp"
#include "veltrix/client/line/serial_executor.hpp"
#include "veltrix/client/services/rig_connection.hpp"

namespace veltrix::appmodel {

QCoro::Task<> ConnectModel::adopt(LineClientPtr line, std::string description,
                                  std::optional<std::string> port) {
  ModelGuard guard = actions_.guard();
  actions_.set_client(line);
  auto sends = answer_while(guard, line->can_send_dmx());
  std::optional<bool> can_send = co_await sends;
  if (!can_send) co_return;
  features_.output.note_can_send_dmx(*can_send);
  actions_.set_connection(Connection::connected(description));
  if (port) {
    set_widget_port(WidgetPort{*port, description});
    watch_widget(line);
  }
  auto beginning = begin_adopted(guard, line);
  if (!co_await beginning) co_return;
  features_.agent.start_agent_server(line);
  auto discovery = answer_while(guard, features_.reading.discover(false));
  std::optional<bool> discovered = co_await discovery;
  if (!discovered) co_return;
  features_.watch.watch_presence(line);
  if (port) set_reopened_ports(with(reopened_ports(), *port));
}

QCoro::Task<> ConnectModel::adopt(std::shared_ptr<client::RigConnection> rig, bool simulated) {
  ModelGuard guard = actions_.guard();
  actions_.set_rig_client(rig);
  std::shared_ptr<client::RigConnection> rig_client = actions_.rig_client();
  actions_.set_rig_connection(rig);
  const std::vector<LineClientPtr> rig_lines = rig_client->line_clients();
  // One client per universe; a second line on a universe already held keeps out.
  ClientsByUniverse lines;
  for (const auto& line : rig_lines)
    if (auto universe = line->universe()) lines.emplace(universe->value(), line);
  actions_.set_rig_lines(lines);
  LineClientPtr first;
  if (!rig_lines.empty()) first = rig_lines.front();
  actions_.set_client(first);
  bool can_send = false;
  if (first) {
    auto sends = answer_while(guard, first->can_send_dmx());
    std::optional<bool> sent = co_await sends;
    if (!sent) co_return;
    can_send = *sent;
  }
  features_.output.note_can_send_dmx(can_send);
  int count = static_cast<int>(rig_lines.size());
  actions_.set_connection(Connection::connected(
      (simulated ? QCoreApplication::translate("AppModel", "Simulated rig, %1 universes")
                 : QCoreApplication::translate("AppModel", "Art-Net rig, %1 universes"))
          .arg(count)
          .toStdString()));

  auto reading_notices =
      heard_while(guard, client::in_background<std::vector<text::Sentence>>(
                             [rig_client] { return rig_client->notices(); }));
  std::optional<Heard<std::vector<text::Sentence>>> notices = co_await reading_notices;
  if (!notices) co_return;
  // A rig that cannot say what it left out says nothing.
  actions_.set_rig_notices(notices->answer.value_or(std::vector<text::Sentence>{}));
  if (!first) co_return;

  auto beginning = begin_adopted(guard, first);
  if (!co_await beginning) co_return;
  features_.agent.start_agent_server(rig);
  auto discovery = features_.reading.discover(false);
  co_await discovery;
}

QCoro::Task<bool> ConnectModel::begin_adopted(ModelGuard guard, LineClientPtr first) {
  auto locale = answer_while(guard, apply_locale());
  std::optional<bool> localised = co_await locale;
  if (!localised) co_return false;
  auto tables = answer_while(guard, features_.library.load_manufacturer_pids(first));
  std::optional<bool> loaded = co_await tables;
  if (!loaded) co_return false;
  features_.library.check_pid_library();
  co_return true;
}

QCoro::Task<> ConnectModel::apply_locale() {
  LineClientPtr line = actions_.client();
  if (!line) co_return;
  ModelGuard guard = actions_.guard();
  if (!guard.holds()) co_return;  // released to quit: nothing more is asked of it
  // A locale the engine does not take leaves it the one it had.
  auto tagging = heard_while(guard, line->set_locale(facts_.temperature_unit().core_tag()));
  std::optional<Heard<void>> tagged = co_await tagging;
  if (!tagged) co_return;
  features_.knowledge.load_symptom_options();
  // What the views show of the readings (temperatures above all) follows the
  // unit just set.
  features_.reading.show_readings_again();
}

}  // namespace veltrix::appmodel
