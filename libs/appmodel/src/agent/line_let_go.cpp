// The assistant feature lets go of a line: the bench's assistant server on
// it stops, with its scan poll, once the other features have stopped what
// they run (an assistant's drive is the engine's to cancel as it stops). Released to quit, the poll stops at
// once, whatever call of the line it waits on; the engine's release ends the server.

#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/line_let_go.hpp"

namespace veltrix::appmodel {

void AgentModel::follow_line_let_go() {
  connect(&facts_, &CoreFacts::line_let_go, this,
          [this](LineLetGo& going) { let_go_of_line(going); }, Qt::DirectConnection);
}

void AgentModel::let_go_of_line(LineLetGo& going) {
  if (going.quitting) {
    if (agent_scan_task()) agent_scan_task()->abandon();
    return;
  }
  // Once the monitor and the walks have stopped, with the line still set.
  going.last.push_back([this] { stop_agent_server(); });
}

}  // namespace veltrix::appmodel
