/*
 * Defines how a running-task marker is laid out as JSON. RunningFile holds a list of Task, and a
 * Task holds its kind and, where present, its sweep state and node, so the codecs build on one
 * another. Each is built once, on first use, and then handed out by reference. marker_text turns
 * the whole structure into the text that Marker::write puts on disk.
 */
#include "veltrix/state/running/running_file.hpp"

#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::state::running {

// The unnamed pointer only selects the overload by its type and is not read. The quoted names are
// the file format: changing one would make markers already on disk read differently. An unknown
// name such as "blink" becomes Output, and the enum value keeps no trace of the original word.
const json::Codec& json_codec(const TaskKind*) {
  // A kind a newer program wrote reads as held output: its marker is still
  // listed (never deleted as unreadable) and the task offered to dismiss.
  static const auto kinds = json::Enumeration<TaskKind>(
      "TaskKind", "What a task is doing to the line.",
      {
           {TaskKind::Monitor, "monitor",
            "A monitor session; `file` is its `-monitor.jsonl`."},
           {TaskKind::Walk, "walk",
            "A channel walk; `file` is its `-walk.jsonl` journal."},
           {TaskKind::Load, "load",
            "A load run. It has no file until output is down, so a load cut off\nmid-call leaves nothing to recover — only something to say."},
           {TaskKind::Output, "output",
            "DMX held as a bench action, with no other task around it."},
           {TaskKind::Sweep, "sweep",
            "A mode sweep; `sweep` is the personality and address to put back.\nIt has no file until it is done, like a load."},
           {TaskKind::Restore, "restore",
            "A restore of a backup into the bench's data folder; `file` is the archive.\nA restore only adds files, so running it again adds what it had not written."},
      })
      .reading_unknown_as(TaskKind::Output);
  return kinds;
}

// TaskGuard::set_sweep replaces this record as a whole, so a caller updating personality_now has
// to pass both earlier values along again.
const json::Codec& json_codec(const SweepState*) {
  static const auto record =
      json::Record<SweepState>("SweepState", "What a mode sweep puts back.")
          .field("personality_was", &SweepState::personality_was, "The personality to put back.")
          .field("address_was", &SweepState::address_was, "The DMX start address to put back.")
          .field("personality_now", &SweepState::personality_now,
                 "The personality the fixture is in now.");
  return record;
}

// Identifies the line together with the task's port label; Marking copies both into every task it
// begins.
const json::Codec& json_codec(const TaskNode*) {
  static const auto record =
      json::Record<TaskNode>("TaskNode", "The Art-Net node a line goes through.")
          .field("node", &TaskNode::node, "The node's network address.")
          .field("universe", &TaskNode::universe, "The universe on the node.");
  return record;
}

// A modifier such as omit_when_none applies to the field named just before it, so a new field must
// not be put between the two. simulated is left out when false, while holds_output has a default
// for reading but is still written. A task on a real line with no file therefore shows
// "holds_output": false and neither "simulated" nor "file".
const json::Codec& json_codec(const Task*) {
  static const auto record =
      json::Record<Task>("Task", "One task a bench process is doing to a line.")
          .field("id", &Task::id, "Task number within the process, from 1.")
          .field("kind", &Task::kind, "What the task does.")
          .field("uid", &Task::uid, "The fixture the task works on.")
          .omit_when_none()
          .field("port", &Task::port, "The label of the line.")
          .field("simulated", &Task::simulated, "The line is the simulator.")
          .defaulted()
          .omit_when_false()
          .field("file", &Task::file, "The task's own file.")
          .omit_when_none()
          .field("holds_output", &Task::holds_output, "The task leaves DMX output running.")
          .defaulted()
          .field("sweep", &Task::sweep, "What a mode sweep puts back.")
          .omit_when_none()
          .field("node", &Task::node, "The Art-Net node the line goes through.")
          .omit_when_none()
          .field("started_at_unix_ms", &Task::started_at_unix_ms,
                 "When the task began, Unix milliseconds.");
  return record;
}

// The host here is the name as the system gave it, not the slug used in the file name. The start
// time is set in Marker::create, before a task is added, and each task carries its own. The list
// order comes from Marker::begin appending at the end.
const json::Codec& json_codec(const RunningFile*) {
  static const auto record =
      json::Record<RunningFile>("RunningFile", "The running-task marker of one bench process.")
          .field("host", &RunningFile::host, "The host name of the process.")
          .field("pid", &RunningFile::pid, "The process id.")
          .field("program", &RunningFile::program, "The program's short name.")
          .field("started_at_unix_ms", &RunningFile::started_at_unix_ms,
                 "When the marker was made, Unix milliseconds.")
          .field("tasks", &RunningFile::tasks, "The current tasks, in the order they began.");
  return record;
}

// The added newline makes the file end as a complete text line.
std::string marker_text(const RunningFile& file) { return json::write_pretty(file) + "\n"; }

}  // namespace veltrix::state::running
