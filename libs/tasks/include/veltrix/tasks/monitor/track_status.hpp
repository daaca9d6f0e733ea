#pragma once
// track_status: keeps the list of status messages a unit has standing, one
// reported entry at a time, and says what changed. Entries are matched on
// (sub-device, status id). A polling session calls it for each entry of a
// poll; a journal closed after a crash rebuilds its standing list with it.

#include <optional>
#include <vector>

#include "veltrix/tasks/poll/delta.hpp"
#include "veltrix/findings/snapshot/status_entry.hpp"

namespace veltrix::tasks::monitor {

// A cleared entry removes its standing match (StatusCleared carrying the
// entry as it stood); another entry replaces its match (no delta) or is
// appended (StatusAppeared carrying it). A cleared entry with no match
// changes nothing.
std::optional<poll::Delta> track_status(std::vector<findings::snapshot::StatusEntry>& standing,
                                  const findings::snapshot::StatusEntry& entry);

}  // namespace veltrix::tasks::monitor
