#pragma once
// Monitor running: whether a monitor session, of one unit or of the whole
// line, is running on the line. A session's record stays in the model after
// it ended, until the next start replaces it, so the record being there is
// not enough: it runs while it is present and not ended. A session whose
// poll failed has not been stopped yet and still counts.

namespace veltrix::appmodel {

class AppModel;

// The unit monitor (`monitor`) or the line monitor (`line_monitor`) is
// present and not ended.
bool monitor_running(const AppModel& model);

}  // namespace veltrix::appmodel
