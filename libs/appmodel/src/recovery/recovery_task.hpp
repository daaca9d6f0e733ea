#pragma once
// The interrupted-work sheet's tasks as its actions find them: a task named
// by its run's marker path and its id, looked up among the runs the sheet
// lists, and the sheet's state written back whole after a change through
// the writer it is handed.

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/appmodel/recovery/recovery_model.hpp"

namespace veltrix::appmodel {

class CoreActions;
class CoreFacts;

struct RecoveryTask {
  session::InterruptedRun run;
  state::running::Task task;
  std::string key;
};

std::optional<RecoveryTask> find_recovery_task(const RecoveryState& state,
                                               const std::string& run_path, std::uint64_t task_id);

// The task's unit is listed on the line now.
bool unit_on_line(const CoreFacts& facts, const state::running::Task& task);
// A line is connected (not waiting for a widget, not connecting).
bool line_connected(const CoreFacts& facts, const CoreActions& actions);

// The model's own writer of the sheet, which its actions hand the helpers
// apart from it.
using RecoveryWriter = void (RecoveryModel::*)(const RecoveryState&);

template <class Change>
void edit_recovery(RecoveryModel& recovery, RecoveryWriter write, Change&& change) {
  RecoveryState state = recovery.recovery();
  change(state);
  (recovery.*write)(state);
}

}  // namespace veltrix::appmodel
