#pragma once
// What a bench process that died leaves for the next start: its running-task
// marker, written by the engine's own marker writer into a running folder
// of the test's own (VELTRIX_RUNNING_DIR points there while it lives), under
// the pid of a child process that has already exited.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "veltrix/state/running/interrupted.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::appmodel {

namespace running = state::running;

struct DeadRun {
  testing::TempDir folder;
  testing::EnvVar pointed{"VELTRIX_RUNNING_DIR", folder.path().c_str()};
  std::filesystem::path marker;

  explicit DeadRun(std::vector<running::Task> tasks) {
    const std::string host = running::hostname().value_or("localhost");
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    const auto pid = static_cast<std::uint32_t>(child);
    marker = folder.path() / (running::slug(host) + "-" + std::to_string(pid) + ".json");
    const bool written = static_cast<bool>(running::Marker::write(
        marker, running::RunningFile{host, pid, "app", 1'760'000'000'000, std::move(tasks)}));
    EXPECT_TRUE(written) << marker;
  }
  std::string path() const { return marker.string(); }
  // The marker still lists the task.
  bool lists(std::uint64_t id) const { return static_cast<bool>(running::dead_task(marker, id)); }
};

inline running::Task task_of(std::uint64_t id, running::TaskKind kind,
                             std::optional<std::string> uid = std::nullopt) {
  running::Task task;
  task.id = id;
  task.kind = kind;
  if (uid) task.uid = *rdm::Uid::parse(*uid);
  task.port = "the simulator";
  task.simulated = true;
  return task;
}

}  // namespace veltrix::appmodel
