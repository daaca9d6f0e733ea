// stop_sweep: the line's off-queue cancel of the sweep it runs; a walked
// sweep changing mode keeps the stop until the mode is changed.

#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/client/line/output_line.hpp"

namespace veltrix::appmodel {

void OutputModel::stop_sweep() {
  if (!sweep()) return;
  // A walked sweep is stepped by the model: a stop while it changes mode is
  // kept, and the sweep ends as soon as the mode is changed.
  if (sweep_changes_mode()) {
    sweep_stop_asked_ = true;
    return;
  }
  if (LineOf<client::OutputLine> line = actions_.client_for(sweep()->uid)) line->cancel_sweep();
}

}  // namespace veltrix::appmodel
