#pragma once
// What the repair views read of a technician's note: when it was written and
// what it does to the unit's complaint. A note that carries no symptom list
// leaves the complaint as it was; one that carries an empty list clears it.

#include "veltrix/client/records/unix_moment.hpp"
#include "veltrix/stores/captures/repair_note.hpp"

namespace veltrix::client {

// What a note does to the unit's complaint.
enum class ComplaintChange { Unchanged, Set, Cleared };

// Unchanged without a symptom list, Cleared with an empty one, Set otherwise.
ComplaintChange complaint_change(const stores::captures::RepairNote& note);

// When the note was written.
UnixMoment written_at(const stores::captures::RepairNote& note);

}  // namespace veltrix::client
