// What of the change feature holds the line: the address and mode sheet and
// the label sheet while they are open.

#include "veltrix/appmodel/line_holds.hpp"

#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"

namespace veltrix::appmodel {

void ChangeModel::name_line_holds() {
  LineHolds& holds = actions_.line_holds();
  holds.add("config edit", [this] { return config_edit().has_value(); });
  holds.add("label edit", [this] { return label_edit().has_value(); });
}

}  // namespace veltrix::appmodel
