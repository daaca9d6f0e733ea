#pragma once
// DiscoverProgress: how far the running discovery has got, as the model
// shows it (the engine's own record; views name it through the model).

#include "veltrix/session/discover_progress.hpp"

namespace veltrix::appmodel {

using DiscoverProgress = session::DiscoverProgress;

}  // namespace veltrix::appmodel
