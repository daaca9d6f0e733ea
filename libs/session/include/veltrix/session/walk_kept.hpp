#pragma once
// WalkKept: what the session keeps beside the channel walk in its walk slot:
// the walk's journal while it runs (none when the line has no captures store,
// the journal could not be opened or a write to it failed, and for a walk of a
// mode sweep), its entry in the running-task marker (none without marking),
// and whether the walk belongs to the current mode of a step-by-step sweep.
// Moved into and out of SessionCore::walk_kept, never copied.

#include <optional>

#include "veltrix/tasks/walk/walk_journal.hpp"
#include "veltrix/state/running/marker.hpp"

namespace veltrix::session {

struct WalkKept {
  std::optional<tasks::walk::WalkWriter> writer;
  std::optional<state::running::TaskGuard> task;
  bool sweep = false;
};

}  // namespace veltrix::session
