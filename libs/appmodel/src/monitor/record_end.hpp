#pragma once
// Ending a monitor's record, of a unit or of the line: its poll task let go,
// the record no longer running and marked ended, as a stop leaves it,
// through the model's own writers (record_writers.hpp).

#include <memory>

namespace veltrix::appmodel::monitor_detail {

// The record while it has not ended; none otherwise.
template <class Record>
std::shared_ptr<Record> active(const std::shared_ptr<Record>& record) {
  return record && !record->ended() ? record : nullptr;
}

// Cancels the record's poll task and ends the record. Its poll in flight may
// still answer into the record; the model keeps the task until it ends, so a
// let-go before then abandons it (MonitorModel::keep_poll).
template <class Record, class Writers>
void end_record(Record& record, const Writers& write) {
  if (record.task) record.task->cancel();
  record.task.reset();
  (record.*write.running)(false);
  (record.*write.ended)(true);
}

}  // namespace veltrix::appmodel::monitor_detail
