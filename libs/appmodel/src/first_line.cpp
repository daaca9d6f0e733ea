// The bench's first line at start-up. The ports are listed off the GUI
// thread (the listing reads the USB devices, which can take a moment), so
// the decision is taken when the listing answers, against the state then.

#include "veltrix/appmodel/first_line.hpp"

#include <qcoro/qcorofuture.h>

#include <QtCore/QPointer>

#include "answer_while.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/line_client_factory.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/enttec/port_info.hpp"
#include "veltrix/session/problem.hpp"

namespace veltrix::appmodel {

void start_app_log(AppModel& model) {
  model.start_app_log();
  tell_settings_problems(model);
}

void tell_settings_problems(AppModel& model) { model.tell_settings_notes(); }

QCoro::Task<> connect_first_line(AppModel* model) {
  if (model->connection().kind == Connection::Kind::Connected) co_return;
  QPointer<AppModel> alive(model);
  std::vector<session::PortInfo> ports;
  bool listed = true;
  try {
    auto listing = answer_of(model->services().clients->ports());
    ports = co_await listing;
  } catch (...) {
    listed = false;  // as good as no widget: the dialog lets the user choose
  }
  if (!alive) co_return;
  const Connection::Kind now = alive->connection().kind;
  if (now == Connection::Kind::Connected || now == Connection::Kind::Connecting) co_return;
  const session::PortInfo* sole = nullptr;
  int likely = 0;
  if (listed)
    for (const auto& port : ports)
      if (port.likely_widget && ++likely == 1) sole = &port;
  if (likely == 1)
    alive->connect_model().connect_port(*sole);
  else
    alive->recovery_model().show_connect_unless_recovering();
}

}  // namespace veltrix::appmodel
