// stop_sweep: the line's off-queue cancel of the sweep it runs.

#include "veltrix/appmodel/output/sweep_stop.hpp"

#include "veltrix/appmodel/app_model.hpp"

namespace veltrix::appmodel {

void stop_sweep(AppModel& model) {
  if (!model.sweep()) return;
  if (LineClientPtr line = model.client_for(model.sweep()->uid)) line->cancel_sweep();
}

}  // namespace veltrix::appmodel
