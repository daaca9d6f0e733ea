// The wire log lets go of a line: a window showing the connection's live
// log closes; one showing a saved file or the ended log stays. Released to
// quit, nothing changes.

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/line_let_go.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"

namespace veltrix::appmodel {

void WireLogModel::follow_line_let_go() {
  connect(&facts_, &CoreFacts::line_let_go, this,
          [this](LineLetGo& going) { let_go_of_line(going); }, Qt::DirectConnection);
}

void WireLogModel::let_go_of_line(LineLetGo& going) {
  if (going.quitting) return;
  if (wire_log() && wire_log()->source == WireLogState::Source::Connection)
    set_wire_log(std::nullopt);
}

}  // namespace veltrix::appmodel
