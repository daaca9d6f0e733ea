// The repair feature lets go of a line: the compare window's offer, the
// finish-repair sheet and the template sheet close and the template's
// client is let go; the repair sheet window closes when its sheet was not
// built yet (it would read "Reading the unit's history…" for good), and a
// built one stays. Released to quit, nothing changes.

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/line_let_go.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"

namespace veltrix::appmodel {

void RepairModel::follow_line_let_go() {
  connect(&facts_, &CoreFacts::line_let_go, this,
          [this](LineLetGo& going) { let_go_of_line(going); }, Qt::DirectConnection);
}

void RepairModel::let_go_of_line(LineLetGo& going) {
  if (going.quitting) return;
  set_template_client(nullptr);
  set_compare_offer(nullptr);
  set_finish(std::nullopt);
  set_template_sheet(std::nullopt);
  if (repair_sheet() && !repair_sheet()->sheet) set_repair_sheet(std::nullopt);
}

}  // namespace veltrix::appmodel
