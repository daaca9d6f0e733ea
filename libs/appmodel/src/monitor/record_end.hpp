#pragma once
// Ending a monitor's record, of a unit or of the line: its poll task let go,
// the record no longer running and marked ended, as a stop leaves it,
// through the model's own writers (record_writers.hpp).

#include <memory>
#include <optional>
#include <utility>

#include "veltrix/appmodel/task_handle.hpp"

namespace veltrix::appmodel::monitor_detail {

// The record while it has not ended; none otherwise.
template <class Record>
std::shared_ptr<Record> active(const std::shared_ptr<Record>& record) {
  return record && !record->ended() ? record : nullptr;
}

// Cancels the record's poll task and ends the record. The poll task is
// returned: its poll in flight may still answer into the record, and a
// let-go before then must abandon it.
template <class Record, class Writers>
std::optional<TaskHandle> end_record(Record& record, const Writers& write) {
  std::optional<TaskHandle> poll = std::exchange(record.task, std::nullopt);
  if (poll) poll->cancel();
  (record.*write.running)(false);
  (record.*write.ended)(true);
  return poll;
}

}  // namespace veltrix::appmodel::monitor_detail
