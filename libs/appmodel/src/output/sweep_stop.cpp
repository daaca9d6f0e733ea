// stop_sweep: the line's off-queue cancel of the sweep it runs.

#include "veltrix/appmodel/output/sweep_stop.hpp"

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/client/line/line_client.hpp"

namespace veltrix::appmodel {

void stop_sweep(AppModel& model) {
  if (!model.output_model().sweep()) return;
  if (LineClientPtr line = model.client_for(model.output_model().sweep()->uid))
    line->cancel_sweep();
}

}  // namespace veltrix::appmodel
