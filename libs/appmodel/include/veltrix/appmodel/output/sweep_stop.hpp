#pragma once
// stop_sweep: the sweep sheet's "Stop": asks the line serving the open
// sweep's unit to stop the unattended sweep it runs. The ask goes past the
// line's queue (the sweep call holds it for the whole sweep), so it takes
// effect while that call runs: the engine finishes the mode in hand, puts
// the unit back and the sweep ends with its record. Nothing happens without
// an open sweep or a line for its unit. The output model does it
// (`OutputModel::stop_sweep`); this form asks the core's output model. GUI
// thread.
//
//   connect(stop, &QPushButton::clicked, [&model] { appmodel::stop_sweep(model); });

namespace veltrix::appmodel {

class AppModel;

void stop_sweep(AppModel& model);

}  // namespace veltrix::appmodel
