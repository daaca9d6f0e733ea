/*
 * Answers questions about recorded tasks and interrupted runs from their stored state alone.
 */
#include "veltrix/client/services/interrupted_work.hpp"

#include <set>

namespace veltrix::client {

using state::running::TaskKind;

bool changed(const state::running::SweepState& sweep) {
  return sweep.personality_was != sweep.personality_now;
}

bool said_only(const state::running::Task& task) {
  switch (task.kind) {
    case TaskKind::Load:
    case TaskKind::Output:
    case TaskKind::Restore:
      return true;
    case TaskKind::Sweep:
      // A sweep gives false only when its record shows two different personalities; a sweep
      // without a record is treated like an unchanged one.
      return !task.sweep || !changed(*task.sweep);
    case TaskKind::Monitor:
    case TaskKind::Walk:
      return false;
  }
  return true;
}

bool held_output(const state::running::Task& task) {
  return task.holds_output && !task.simulated;
}

std::chrono::system_clock::time_point started_at(const state::running::Task& task) {
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(task.started_at_unix_ms));
}

// The set drops repeats, so three runs of one program give its name, while two different programs
// or an empty list give nullopt.
std::optional<std::string> sole_program(const std::vector<session::InterruptedRun>& runs) {
  std::set<std::string> programs;
  for (const auto& run : runs) programs.insert(run.program);
  if (programs.size() != 1) return std::nullopt;
  return *programs.begin();
}

}  // namespace veltrix::client
