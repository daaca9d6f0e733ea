#pragma once
// ProfileCapture: a model file captured from a unit, waiting to be saved or
// proposed: the line client's capture, the record and its file text.

#include "veltrix/client/services/profile_capture.hpp"

namespace veltrix::appmodel {

using ProfileCapture = client::ProfileCapture;

}  // namespace veltrix::appmodel
