#pragma once
// can_sweep: whether a mode sweep may be opened on a unit now (an empty uid:
// the selected one): the unit is read, has personalities to sweep and a
// place on the line, no action runs, and nothing else holds the line (held
// DMX output, a channel walk, a running monitor, a sweep already open). The
// output model answers it (`OutputModel::can_sweep`); this form asks the
// core's output model, for the menus. GUI thread.
//
//   action->setEnabled(appmodel::can_sweep(model, uid));

#include <string>

namespace veltrix::appmodel {

class AppModel;

bool can_sweep(const AppModel& model, const std::string& uid);

}  // namespace veltrix::appmodel
