#pragma once
// What a bench process that died leaves: the pid of a child process that has
// already exited (it names no running process), and the task entries of its
// marker.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/state/running/running_file.hpp"

namespace veltrix::session::checks {

inline std::uint32_t gone_pid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return static_cast<std::uint32_t>(child);
}

// One task of a marker; a line named "the simulator" is the simulated one.
inline state::running::Task task_entry(std::uint64_t id, state::running::TaskKind kind,
                                             std::optional<rdm::Uid> uid, std::string port,
                                             std::optional<std::string> file, bool holds_output,
                                             std::optional<state::running::TaskNode> node = std::nullopt) {
  state::running::Task task;
  task.id = id;
  task.kind = kind;
  task.uid = uid;
  task.simulated = port == "the simulator";
  task.port = std::move(port);
  task.file = std::move(file);
  task.holds_output = holds_output;
  task.node = std::move(node);
  return task;
}

}  // namespace veltrix::session::checks
