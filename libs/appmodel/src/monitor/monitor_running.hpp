#pragma once
// Monitor running: whether a monitor session, of one unit or of the whole
// line, still holds the line: its record is present and has not ended. A
// record stays after its session ended (the pane shows its summary) until the
// next start or a disconnect, so presence alone does not say it runs: tested
// that way, any monitoring at all would keep refusing line plans until the
// line was disconnected. A failed session that was not stopped still holds
// the engine's monitor open and counts as running.

namespace veltrix::appmodel {

class MonitorModel;

bool monitor_running(const MonitorModel& monitors);

}  // namespace veltrix::appmodel
