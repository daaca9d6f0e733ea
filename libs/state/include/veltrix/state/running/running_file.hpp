#pragma once
// state::running::RunningFile: the content of one bench process's running-task
// marker, "{host slug}-{pid}.json" in the marker folder: the tasks the
// process is doing to lines right now, in the order they began.
//
// JSON: pretty, two-space indent, ending in a line feed. A task leaves out
// `uid`, `file`, `sweep` and `node` when it has none and writes `simulated`
// only when true; `simulated` and `holds_output` read as false when missing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::state::running {

// What a task does to the line.
enum class TaskKind : std::uint8_t {
  Monitor,  // "monitor": `file` is its -monitor.jsonl
  Walk,     // "walk": `file` is its -walk.jsonl journal
  Load,     // "load": no file until output is down
  Output,   // "output": DMX held as a bench action
  Sweep,    // "sweep": `sweep` is the personality and address to put back
  Restore,  // "restore": `file` is the backup archive being restored
};

// What a mode sweep puts back, and where the fixture is now.
struct SweepState {
  std::uint8_t personality_was = 0;
  std::uint16_t address_was = 0;
  std::uint8_t personality_now = 0;
  friend bool operator==(const SweepState&, const SweepState&) = default;
};

// The Art-Net node a line goes through.
struct TaskNode {
  std::string node;  // the node's network address
  std::uint16_t universe = 0;
  friend bool operator==(const TaskNode&, const TaskNode&) = default;
};

struct Task {
  std::uint64_t id = 0;  // 1 for the process's first task, never reused
  TaskKind kind = TaskKind::Monitor;
  std::optional<rdm::Uid> uid;
  std::string port;  // the line's label
  bool simulated = false;
  std::optional<std::string> file;
  bool holds_output = false;
  std::optional<SweepState> sweep;
  std::optional<TaskNode> node;
  std::uint64_t started_at_unix_ms = 0;
  friend bool operator==(const Task&, const Task&) = default;
};

struct RunningFile {
  std::string host;  // as the system gave it, or "localhost"
  std::uint32_t pid = 0;
  std::string program;  // "app", "mcp"
  std::uint64_t started_at_unix_ms = 0;
  std::vector<Task> tasks;
  friend bool operator==(const RunningFile&, const RunningFile&) = default;
};

const json::Codec& json_codec(const TaskKind*);
const json::Codec& json_codec(const SweepState*);
const json::Codec& json_codec(const TaskNode*);
const json::Codec& json_codec(const Task*);
const json::Codec& json_codec(const RunningFile*);

// The marker's text: pretty JSON and a line feed.
std::string marker_text(const RunningFile& file);

}  // namespace veltrix::state::running
