// The library feature lets go of a line: the units' parameter exports.
// Released to quit, nothing changes.

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/line_let_go.hpp"

namespace veltrix::appmodel {

void LibraryModel::follow_line_let_go() {
  connect(&facts_, &CoreFacts::line_let_go, this,
          [this](LineLetGo& going) { let_go_of_line(going); }, Qt::DirectConnection);
}

void LibraryModel::let_go_of_line(LineLetGo& going) {
  if (going.quitting) return;
  set_pid_exports({});
}

}  // namespace veltrix::appmodel
