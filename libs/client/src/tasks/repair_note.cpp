/*
 * Reads from a repair note when it was written and what it does to the complaint.
 */
#include "veltrix/client/tasks/repair_note.hpp"

namespace veltrix::client {

ComplaintChange complaint_change(const stores::captures::RepairNote& note) {
  // Absent symptoms and an empty list differ: the first leaves the complaint alone, the second
  // clears it.
  if (!note.symptoms) return ComplaintChange::Unchanged;
  return note.symptoms->empty() ? ComplaintChange::Cleared : ComplaintChange::Set;
}

UnixMoment written_at(const stores::captures::RepairNote& note) { return unix_moment(note.written_at_unix_ms); }

}  // namespace veltrix::client
