// The rig feature lets go of a line: the rig sheet closes. Released to
// quit, nothing changes.

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/line_let_go.hpp"
#include "veltrix/appmodel/rig/rig_model.hpp"

namespace veltrix::appmodel {

void RigModel::follow_line_let_go() {
  connect(&facts_, &CoreFacts::line_let_go, this,
          [this](LineLetGo& going) { let_go_of_line(going); }, Qt::DirectConnection);
}

void RigModel::let_go_of_line(LineLetGo& going) {
  if (going.quitting) return;
  set_rig(std::nullopt);
}

}  // namespace veltrix::appmodel
