// stop_sweep: the line's off-queue cancel of the sweep it runs.

#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/client/line/line_client.hpp"

namespace veltrix::appmodel {

void OutputModel::stop_sweep() {
  if (!sweep()) return;
  if (LineClientPtr line = actions_.client_for(sweep()->uid)) line->cancel_sweep();
}

}  // namespace veltrix::appmodel
