// The interrupted-work sheet's state: task keys, what is still to be done,
// and finding a task the sheet lists.

#include "veltrix/appmodel/states/recovery_state.hpp"

#include "recovery/recovery_task.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/client/services/interrupted_work.hpp"

namespace veltrix::appmodel {

std::string task_key(const session::InterruptedRun& run, const state::running::Task& task) {
  // Outcomes, working marks, node answers and the discard confirmation all use this key, so path
  // "/a" with id 7 must give "/a#7" everywhere.
  return run.path + "#" + std::to_string(task.id);
}

bool RecoveryState::pending() const {
  // A failed action records no outcome, so its task still counts as pending; with no runs the
  // answer is false.
  for (const auto& run : runs)
    for (const auto& task : run.tasks)
      if (!client::said_only(task) && !outcomes.contains(task_key(run, task))) return true;
  return false;
}

std::optional<RecoveryTask> find_recovery_task(const RecoveryState& state,
                                               const std::string& run_path, std::uint64_t task_id) {
  for (const auto& run : state.runs) {
    if (run.path != run_path) continue;
    // The result holds copies, so it stays usable after an edit replaces the sheet's state.
    for (const auto& task : run.tasks)
      if (task.id == task_id) return RecoveryTask{run, task, task_key(run, task)};
  }
  return std::nullopt;
}

bool unit_on_line(const CoreFacts& facts, const state::running::Task& task) {
  // A task that names no unit never counts as listed.
  if (!task.uid) return false;
  const std::string uid = task.uid->to_string();
  for (const Fixture& row : facts.fixtures())
    if (row.uid == uid) return true;
  return false;
}

bool line_connected(const CoreFacts& facts, const CoreActions& actions) {
  // A client alone is not enough: the connection must also have reached Connected.
  return actions.client() && facts.connection().kind == Connection::Kind::Connected;
}

}  // namespace veltrix::appmodel
