// The line plan lets go of a line: the plan window's record and what could
// be put back. Released to quit, nothing changes.

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/line_let_go.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"

namespace veltrix::appmodel {

void PlanModel::follow_line_let_go() {
  connect(&core_facts_, &CoreFacts::line_let_go, this,
          [this](LineLetGo& going) { let_go_of_line(going); }, Qt::DirectConnection);
}

void PlanModel::let_go_of_line(LineLetGo& going) {
  if (going.quitting) return;
  set_line_plan(std::nullopt);
  set_line_put_back({});
}

}  // namespace veltrix::appmodel
