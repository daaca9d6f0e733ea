#pragma once
// The end of a DMX hold as the model records it: nothing held, no channel
// at rest, no held sheet, and the open sheet (if any) no longer held or
// placed. Used by the release and by the watch that finds the output ended.

namespace veltrix::appmodel {

class OutputModel;

namespace output {

void hold_ended(OutputModel& output);

}  // namespace output
}  // namespace veltrix::appmodel
