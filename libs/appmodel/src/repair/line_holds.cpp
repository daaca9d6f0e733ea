// What of the repair feature holds the line: the finish-repair sheet and the
// match-other-units sheet while they are open.

#include "veltrix/appmodel/line_holds.hpp"

#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"

namespace veltrix::appmodel {

void RepairModel::name_line_holds() {
  LineHolds& holds = actions_.line_holds();
  holds.add("finish", [this] { return finish().has_value(); });
  holds.add("template", [this] { return template_sheet().has_value(); });
}

}  // namespace veltrix::appmodel
