// The change feature lets go of a line: the label sheet closes, and so does
// an address and mode sheet that is writing (its spinner would wait for
// good: what the unit took is read again on the next line). One that is
// not writing stays, as its form holds nothing of the line. Released to
// quit, nothing changes.

#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/line_let_go.hpp"

namespace veltrix::appmodel {

void ChangeModel::follow_line_let_go() {
  connect(&facts_, &CoreFacts::line_let_go, this,
          [this](LineLetGo& going) { let_go_of_line(going); }, Qt::DirectConnection);
}

void ChangeModel::let_go_of_line(LineLetGo& going) {
  if (going.quitting) return;
  set_label_edit(std::nullopt);
  if (config_edit() && config_edit()->running) set_config_edit(std::nullopt);
}

}  // namespace veltrix::appmodel
