// Adopting a freshly opened line or rig: the model records it, shows it as
// connected, hands the engine the locale, loads the manufacturer tables,
// starts the library check and the assistant server, and discovers the
// units. Each step goes on only while the connection it began with holds.

#include <qcoro/qcorofuture.h>

#include <QtCore/QCoreApplication>

#include "field_edits.hpp"
#include "line_answer.hpp"
#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/client/line/line_client.hpp"
#include "veltrix/client/services/rig_client.hpp"

namespace veltrix::appmodel {

QCoro::Task<> ConnectModel::adopt(LineClientPtr line, std::string description,
                                  std::optional<std::string> port) {
  ModelGuard guard = actions_.guard();
  actions_.set_client(line);
  auto sends = answer_of(line->can_send_dmx());
  bool can_send = co_await sends;
  if (!guard.holds()) co_return;
  output_facts_.set_can_send_dmx(can_send);
  actions_.set_connection(Connection::connected(description));
  if (port) {
    set_widget_port(WidgetPort{*port, description});
    watch_widget(line);
  }
  auto locale = apply_locale();
  co_await locale;
  if (!guard.holds()) co_return;
  auto tables = features_.library.load_manufacturer_pids(line);
  co_await tables;
  if (!guard.holds()) co_return;
  features_.library.check_pid_library();
  features_.agent.start_agent_server(line);
  auto discovery = features_.reading.discover(false);
  co_await discovery;
  if (!guard.holds()) co_return;
  features_.watch.watch_presence(line);
  if (port) set_reopened_ports(with(reopened_ports(), *port));
}

QCoro::Task<> ConnectModel::adopt(std::shared_ptr<session::Rig> rig, bool simulated) {
  ModelGuard guard = actions_.guard();
  actions_.set_rig_client(std::make_shared<client::RigClient>(rig));
  std::shared_ptr<client::RigClient> rig_client = actions_.rig_client();
  actions_.set_rig_connection(rig);
  // One client per universe; a second line on a universe already held keeps out.
  ClientsByUniverse lines;
  for (const auto& line : rig_client->lines())
    if (auto universe = line->universe()) lines.emplace(universe->value(), line);
  actions_.set_rig_lines(lines);
  LineClientPtr first;
  if (!rig_client->lines().empty()) first = rig_client->lines().front();
  actions_.set_client(first);
  bool can_send = false;
  if (first) {
    auto sends = answer_of(first->can_send_dmx());
    can_send = co_await sends;
    if (!guard.holds()) co_return;
  }
  output_facts_.set_can_send_dmx(can_send);
  int count = static_cast<int>(rig_client->lines().size());
  actions_.set_connection(Connection::connected(
      (simulated ? QCoreApplication::translate("AppModel", "Simulated rig, %1 universes")
                 : QCoreApplication::translate("AppModel", "Art-Net rig, %1 universes"))
          .arg(count)
          .toStdString()));

  std::vector<text::Sentence> notices;
  auto reading_notices =
      answer_of(client::in_background<std::vector<text::Sentence>>(
          [rig_client] { return rig_client->notices(); }));
  try {
    notices = co_await reading_notices;
  } catch (...) {
    // A rig that cannot say what it left out says nothing.
  }
  if (!guard.holds()) co_return;
  actions_.set_rig_notices(notices);
  if (!first) co_return;

  auto locale = apply_locale();
  co_await locale;
  if (!guard.holds()) co_return;
  auto tables = features_.library.load_manufacturer_pids(first);
  co_await tables;
  if (!guard.holds()) co_return;
  features_.library.check_pid_library();
  features_.agent.start_agent_server(rig);
  auto discovery = features_.reading.discover(false);
  co_await discovery;
}

QCoro::Task<> ConnectModel::apply_locale() {
  LineClientPtr line = actions_.client();
  if (!line) co_return;
  ModelGuard guard = actions_.guard();
  try {
    auto tagging = answer_of(line->set_locale(facts_.temperature_unit().core_tag()));
    co_await tagging;
  } catch (...) {
    // The engine keeps the locale it had.
  }
  if (!guard.holds()) co_return;
  features_.knowledge.load_symptom_options();
  // What the views show of the readings (temperatures above all) follows the
  // unit just set: they redraw as on a new reading.
  Q_EMIT readings_.snapshots_changed();
}

}  // namespace veltrix::appmodel
