#pragma once
// Interrupted work: what the application derives from the runs a dead bench
// process left in its running-task markers (session::InterruptedRun and its
// state::running::Task entries, read by the engine), for the recovery
// sheet at start-up.
//
//   for (const auto& task : run.tasks)
//     if (said_only(task)) report(task); else offer_recovery(run, task);

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/state/running/running_file.hpp"
#include "veltrix/session/recovery.hpp"

namespace veltrix::client {

// The sweep had changed the unit's personality (the addresses play no part).
bool changed(const state::running::SweepState& sweep);
// Nothing to recover, only to report and then dismiss: a load or output
// task, or a sweep that had not changed the personality (or says nothing).
bool said_only(const state::running::Task& task);
// The task left real DMX output up: it holds output on a line not simulated.
bool held_output(const state::running::Task& task);
// When the task began, to the millisecond.
std::chrono::system_clock::time_point started_at(const state::running::Task& task);
// The one program every run names (exact texts); none for none or several.
std::optional<std::string> sole_program(const std::vector<session::InterruptedRun>& runs);

}  // namespace veltrix::client
