#pragma once
// Interrupted runs: the markers that dead bench processes of this host left
// behind, listed at start-up for recovery, and the edits a recovery makes to
// them. Only markers of processes that are gone are read or changed; a live
// process's marker is refused with "{path} belongs to a running process".
//
// A process counts as alive when it is this process or when signal 0 reaches
// it or is refused for lack of permission (it exists, owned by someone else).

#include <cstdint>
#include <filesystem>
#include <vector>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/state/running/running_file.hpp"

namespace veltrix::state::running {

// False for 0 and below.
bool process_alive(std::int32_t pid);

struct Interrupted {
  std::filesystem::path path;
  RunningFile run;
  friend bool operator==(const Interrupted&, const Interrupted&) = default;
};

// The markers of gone processes on this host that list tasks, oldest first.
// Empty markers of gone processes are deleted on the way; those that do not
// read are set aside as "{name}.unreadable" (then "-2", "-3"...), never
// deleted, and said in the log.
std::vector<Interrupted> interrupted(const std::filesystem::path& folder);

// Deletes a file; one already gone counts as success.
Status<IoError> remove(const std::filesystem::path& path);
// Takes task `id` out; deletes the marker when no task remains.
Status<IoError> dismiss(const std::filesystem::path& path, std::uint64_t id);
// After DMX output a dead process left running was ended: takes out a load
// or output task `id`, or clears `holds_output` of another task `id`.
Status<IoError> output_ended(const std::filesystem::path& path, std::uint64_t id);
// Task `id` of a dead marker; not found: "{path} lists no task {id}".
Result<Task, IoError> dead_task(const std::filesystem::path& path, std::uint64_t id);

}  // namespace veltrix::state::running
