/*
 * Keeps one JSON file per process that lists its running tasks, rewritten as tasks begin, change
 * or end and removed with the last one, so a file that outlives its process points to unfinished
 * work. Marking fills in a NewTask, Marker::begin records it, and the returned TaskGuard sends
 * later edits through Marker::change and its own end through Marker::end. One mutex in the marker
 * covers both the list and the file writes.
 */
#include "veltrix/state/running/marker.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/state/files/data_dir.hpp"
#include "veltrix/rdm/wire/exchange.hpp"

namespace veltrix::state::running {
namespace fs = std::filesystem;

std::optional<fs::path> default_dir() {
  const char* dir = std::getenv("VELTRIX_RUNNING_DIR");
  // An empty variable counts as unset, so it falls through to the data folder.
  if (dir != nullptr && dir[0] != '\0') return fs::path(dir);
  if (auto data = state::files::data_dir()) return *data / "running";
  return std::nullopt;
}

std::optional<std::string> hostname() {
  // Only 255 of the 256 zeroed bytes are offered, so a name that fills them still ends in a zero.
  char name[256] = {};
  if (::gethostname(name, 255) != 0) return std::nullopt;
  std::string host(name, ::strnlen(name, 255));
  if (host.empty() || !core::utf8::is_valid(host)) return std::nullopt;
  return host;
}

// A dash becomes an underscore too, so the first dash in a marker's file name is the one before
// the pid: "lab-pc" gives "lab_pc". Different hosts can share a slug; the file's host field keeps
// the real name.
std::string slug(std::string_view host) {
  std::string out;
  for (std::size_t i = 0; i < host.size();) {
    const core::utf8::Decoded d = core::utf8::decode(host, i);
    const char c = host[i];
    const bool keep = d.size == 1 && (c == '.' || (c >= '0' && c <= '9') ||
                                      (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    out += keep ? c : '_';
    i += d.size;
  }
  return out;
}

std::shared_ptr<Marker> Marker::create(const fs::path& folder, std::string host, std::uint32_t pid,
                                       std::string program) {
  // The slug is taken before host is moved from on the next line. Nothing reaches the disk until
  // the first begin.
  fs::path path = folder / (slug(host) + "-" + std::to_string(pid) + ".json");
  RunningFile file{std::move(host), pid, std::move(program), rdm::wire::unix_ms(), {}};
  return std::shared_ptr<Marker>(new Marker(std::move(path), std::move(file)));
}

RunningFile Marker::file() const {
  std::lock_guard guard(lock_);
  return file_;
}

Status<IoError> Marker::write(const fs::path& path, const RunningFile& file) {
  if (path.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return IoError::from_errno(ec.value());
  }
  return state::atomic::replace(path, marker_text(file));
}

namespace {
void take_out(std::vector<Task>& tasks, std::uint64_t id) {
  std::erase_if(tasks, [id](const Task& t) { return t.id == id; });
}
}  // namespace

Result<TaskGuard, IoError> Marker::begin(NewTask task) {
  std::lock_guard guard(lock_);
  // An id is used up even when the write below fails, so ids may have gaps but do not repeat.
  const std::uint64_t id = next_id_++;
  file_.tasks.push_back(Task{id, task.kind, task.uid, std::move(task.port), task.simulated,
                             std::move(task.file), task.holds_output, task.sweep,
                             std::move(task.node), rdm::wire::unix_ms()});
  // Without a guard nobody could end the task, so a failed write takes it out of the list again.
  if (auto w = write(path_, file_); !w) {
    take_out(file_.tasks, id);
    return std::move(w).error();
  }
  return TaskGuard(shared_from_this(), id);
}

template <class Change>
Status<IoError> Marker::change(std::uint64_t id, Change&& change) {
  std::lock_guard guard(lock_);
  auto it = std::find_if(file_.tasks.begin(), file_.tasks.end(),
                         [id](const Task& t) { return t.id == id; });
  if (it == file_.tasks.end()) return Unit{};
  const Task before = *it;
  change(*it);
  // An edit that changes nothing costs no write, and an id no longer listed counts as success.
  if (*it == before) return Unit{};
  return write(path_, file_);
}

void Marker::end(std::uint64_t id) {
  std::lock_guard guard(lock_);
  take_out(file_.tasks, id);
  // With two tasks, ending the first rewrites the file with one; ending the second removes the
  // file.
  if (!file_.tasks.empty()) {
    (void)write(path_, file_);
  } else {
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
}

// The count of exceptions in flight is the baseline for the destructor. Made at 0 and destroyed by
// unwinding at 1, the entry stays; made and destroyed at 1, inside some cleanup, it is removed.
TaskGuard::TaskGuard(std::shared_ptr<Marker> marker, std::uint64_t id)
    : marker_(std::move(marker)), id_(id), uncaught_(std::uncaught_exceptions()) {}

// The moved-from guard is left with no marker, so its destructor ends nothing.
TaskGuard::TaskGuard(TaskGuard&& other) noexcept
    : marker_(std::move(other.marker_)), id_(other.id_), uncaught_(other.uncaught_) {}

TaskGuard::~TaskGuard() {
  // A task failing with an exception leaves the same trace as a crash.
  if (marker_ && std::uncaught_exceptions() <= uncaught_) marker_->end(id_);
}

Status<IoError> TaskGuard::set_holds_output(bool holds) {
  return marker_->change(id_, [holds](Task& t) { t.holds_output = holds; });
}

Status<IoError> TaskGuard::set_sweep(const SweepState& sweep) {
  return marker_->change(id_, [&sweep](Task& t) { t.sweep = sweep; });
}

// The entry stays listed, so later ends rewrite the file rather than remove it. The guard's
// setters must not be called afterwards, as they use marker_.
void TaskGuard::keep() && { marker_.reset(); }

Result<TaskGuard, IoError> Marking::begin(TaskKind kind, std::optional<rdm::Uid> uid,
                                          std::optional<fs::path> file) const {
  NewTask task;
  task.port = port;
  task.node = node;
  task.simulated = simulated;
  task.kind = kind;
  task.uid = uid;
  if (file) task.file = file->string();
  // These two kinds count as holding output from the start; other tasks say so later through
  // set_holds_output.
  task.holds_output = kind == TaskKind::Load || kind == TaskKind::Output;
  return marker->begin(std::move(task));
}

Result<TaskGuard, IoError> Marking::begin_sweep(rdm::Uid uid, SweepState state) const {
  NewTask task;
  task.port = port;
  task.node = node;
  task.simulated = simulated;
  task.kind = TaskKind::Sweep;
  task.uid = uid;
  // The values to put back are on disk before the caller gets its guard.
  task.sweep = state;
  return marker->begin(std::move(task));
}

std::shared_ptr<Marker> this_process(std::string_view program) {
  // One marker per folder for the life of the process, never two objects
  // writing one file: the folder follows the environment as every other
  // data folder does, so a marker made before it changed keeps the tasks
  // begun there and new tasks go to the folder of the day.
  static std::mutex lock;
  static std::map<fs::path, std::shared_ptr<Marker>> markers;
  // The first name given is used for markers of later folders too.
  static std::string first_program;
  const auto folder = default_dir();
  if (!folder) return nullptr;
  std::lock_guard guard(lock);
  if (first_program.empty()) first_program = std::string(program);
  auto& marker = markers[*folder];
  if (!marker)
    marker = Marker::create(*folder, hostname().value_or("localhost"),
                            static_cast<std::uint32_t>(::getpid()), first_program);
  return marker;
}

}  // namespace veltrix::state::running
