#pragma once
// RecoveryState: the interrupted-work sheet: the runs a dead bench process
// left (said-only tasks dropped once the sheet has been closed), what was
// done with each task, the task whose discard waits for a second press, the
// tasks whose action runs now, and what ending each node's output answered.
// Every per-task entry is keyed by task_key: the run's marker path, "#" and
// the task's id.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "veltrix/appmodel/states/held_output_state.hpp"
#include "veltrix/appmodel/states/recovery_outcome.hpp"
#include "veltrix/session/recovery.hpp"

namespace veltrix::appmodel {

std::string task_key(const session::InterruptedRun& run, const state::running::Task& task);

struct RecoveryState {
  std::vector<session::InterruptedRun> runs;
  std::map<std::string, RecoveryOutcome> outcomes;
  std::optional<std::string> confirming_discard;
  std::set<std::string> working;
  std::map<std::string, NodeOutputResult> node_output;

  // Some task that can be acted on has not been handled yet.
  bool pending() const;
  friend bool operator==(const RecoveryState&, const RecoveryState&) = default;
};

}  // namespace veltrix::appmodel
