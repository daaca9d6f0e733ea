// What of the plan feature holds the line: the line plan window while it is
// open.

#include "veltrix/appmodel/line_holds.hpp"

#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"

namespace veltrix::appmodel {

void PlanModel::name_line_holds() {
  LineHolds& holds = actions_.line_holds();
  holds.add("line plan", [this] { return line_plan().has_value(); });
}

}  // namespace veltrix::appmodel
