#pragma once
// Recovery of what a bench process that died left behind: the tasks of its
// running-task marker and their unfinished journals. Free functions; each
// action takes a marker path as `interrupted` gave it and a task's id. Only
// markers of processes that are gone are read or changed ("{path} belongs to
// a running process" otherwise); every action but ending a node's output
// dismisses the task once its journal's part is done.
//
//   for (auto& run : session::interrupted()) offer(run);
//   auto record = session::recover_file_walk(run.path, task.id);

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "veltrix/tasks/monitor/session_summary.hpp"
#include "veltrix/state/running/running_file.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::session {

// One interrupted run: where its marker is and what it lists.
struct InterruptedRun {
  std::string path;  // the marker file
  std::string host;
  std::uint32_t pid = 0;
  std::string program;
  std::uint64_t started_at_unix_ms = 0;
  std::vector<state::running::Task> tasks;
  friend bool operator==(const InterruptedRun&, const InterruptedRun&) = default;
};
// JSON: path, host, pid, program, started_at_unix_ms, tasks.
const ::veltrix::json::Codec& json_codec(const InterruptedRun*);

// The runs of gone processes of this host in the running folder, oldest
// first; none without a running folder. The part files gone processes left
// in the bench's folders and in `also_swept` are removed first
// (remove_stale_parts).
std::vector<InterruptedRun> interrupted(const std::vector<std::filesystem::path>& also_swept = {});
std::vector<InterruptedRun> interrupted_in(const std::string& folder);

// Forgets the task.
void recover_dismiss(const std::string& running_path, std::uint64_t task_id);
// Deletes the task's journal (only a monitor or walk journal in a unit's
// folder), then forgets the task.
void recover_discard(const std::string& running_path, std::uint64_t task_id);
// Files a walk task's journal as an incomplete walk record; the record's path.
// Failed "that task has no file of that kind to recover" for another task.
std::string recover_file_walk(const std::string& running_path, std::uint64_t task_id);
// Closes a monitor task's journal with a summary rebuilt from its polls.
tasks::monitor::SessionSummary recover_close_session(const std::string& running_path, std::uint64_t task_id);
// Sends the node's universe a frame at zero unless something else is output
// there; a sentence for the technician.
std::string recover_end_node_output(const std::string& running_path, std::uint64_t task_id);

}  // namespace veltrix::session
