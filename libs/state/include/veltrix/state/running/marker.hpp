#pragma once
// state::running::Marker: this bench process's running-task marker. Every task the
// process does to a line (monitor, walk, load, held output, sweep) adds its
// entry when it begins and takes it out when its TaskGuard goes; the file is
// deleted when the last task ends and stays behind when the process dies, so
// that the next start can offer to recover what was left on the line.
//
//   Marking marking{"ENTTEC USB Pro EN123456", std::nullopt, state::running::this_process("app"), false};
//   auto guard = marking.begin(TaskKind::Walk, uid, journal_path);
//   if (!guard) return guard.error();
//   ... // the guard ends the task when it goes
//
// Threads: one lock per marker guards its tasks and every write of its file.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/state/running/running_file.hpp"

namespace veltrix::state::running {

// $VELTRIX_RUNNING_DIR when set and not empty, else "running" in the data
// folder; none when neither exists.
std::optional<std::filesystem::path> default_dir();
// The system host name (at most 255 bytes, up to its first NUL); none when it
// cannot be read, is empty or is not UTF-8.
std::optional<std::string> hostname();
// Keeps ".", ASCII digits and letters; every other character becomes one "_".
std::string slug(std::string_view host);

// A task before it has a number and a start time.
struct NewTask {
  std::string port;
  std::optional<std::string> file;
  std::optional<TaskNode> node;
  std::optional<rdm::Uid> uid;
  std::optional<SweepState> sweep;
  bool simulated = false;
  bool holds_output = false;
  TaskKind kind = TaskKind::Monitor;
};

class TaskGuard;

class Marker : public std::enable_shared_from_this<Marker> {
 public:
  // The marker of process `pid` on `host` in `folder`; nothing is written yet.
  static std::shared_ptr<Marker> create(const std::filesystem::path& folder, std::string host,
                                        std::uint32_t pid, std::string program);

  const std::filesystem::path& path() const { return path_; }
  // A copy of the marker as last built.
  RunningFile file() const;

  // Numbers and stamps the task, adds it and writes the marker. On a write
  // failure the task is taken out again (its number stays used).
  Result<TaskGuard, IoError> begin(NewTask task);

  // Writes `file` (pretty JSON and a line feed) by atomic replacement,
  // creating the folder first.
  static Status<IoError> write(const std::filesystem::path& path, const RunningFile& file);

 private:
  friend class TaskGuard;
  Marker(std::filesystem::path path, RunningFile file)
      : path_(std::move(path)), file_(std::move(file)) {}
  void end(std::uint64_t id);
  template <class Change>
  Status<IoError> change(std::uint64_t id, Change&& change);

  std::filesystem::path path_;
  mutable std::mutex lock_;
  RunningFile file_;
  std::uint64_t next_id_ = 1;
};

// One running task; ends it (takes it out of the marker) when it goes, unless
// kept or destroyed while an exception is propagating. Moved, never copied.
class TaskGuard {
 public:
  TaskGuard(TaskGuard&& other) noexcept;
  TaskGuard& operator=(TaskGuard&&) = delete;
  TaskGuard(const TaskGuard&) = delete;
  ~TaskGuard();

  std::uint64_t id() const { return id_; }
  // Writes the marker only when the task changes; the change stays in memory
  // when the write fails.
  Status<IoError> set_holds_output(bool holds);
  Status<IoError> set_sweep(const SweepState& sweep);
  // Leaves the task's entry in the file, to be recovered once the process is gone.
  void keep() &&;

 private:
  friend class Marker;
  TaskGuard(std::shared_ptr<Marker> marker, std::uint64_t id);
  std::shared_ptr<Marker> marker_;
  std::uint64_t id_ = 0;
  int uncaught_ = 0;
};

// What the session layer gives for one line.
struct Marking {
  std::string port;
  std::optional<TaskNode> node;
  std::shared_ptr<Marker> marker;
  bool simulated = false;

  // A task of `kind`; loads and held output hold output.
  Result<TaskGuard, IoError> begin(TaskKind kind, std::optional<rdm::Uid> uid,
                                   std::optional<std::filesystem::path> file) const;
  Result<TaskGuard, IoError> begin_sweep(rdm::Uid uid, SweepState state) const;
};

// This process's marker in `default_dir` as it is at the call, made on the
// first call for that folder (the program name of the process's first call
// counts); null when there is none.
std::shared_ptr<Marker> this_process(std::string_view program);

}  // namespace veltrix::state::running
