/*
 * Finds the tasks that processes now gone left listed in their marker files, and edits those
 * markers once a task is dealt with. list_markers goes through the folder, keeps the markers of
 * this host whose process is dead, and clears away empty or unreadable ones as it goes. The edits
 * each read the marker afresh through read_dead, which refuses one whose process still runs, and
 * then write it back, or delete it when no task remains. Liveness is judged by pid alone.
 */
#include "veltrix/state/running/interrupted.hpp"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/log.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/json/json.hpp"
#include "marker_listing.hpp"

namespace veltrix::state::running {
namespace fs = std::filesystem;

bool process_alive(std::int32_t pid) {
  // kill takes 0 and negative numbers as process groups, so they must not reach it.
  if (pid <= 0) return false;
  // EPERM: the process exists but belongs to another user; it is alive.
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

bool marker_process_alive(std::uint32_t pid) {
  // The own pid needs no call. A pid above 2147483647 turns negative in the cast and so counts as
  // not alive.
  return pid == static_cast<std::uint32_t>(::getpid()) ||
         process_alive(static_cast<std::int32_t>(pid));
}

FileStamp stamp_of(const fs::path& path, const StatCall& stat) {
  struct ::stat st {};
  // A failed stat, whatever its reason, gives an empty stamp, so a file that comes or goes changes
  // its stamp like one that is edited.
  if ((stat ? stat(path.c_str(), &st) : ::stat(path.c_str(), &st)) != 0) return {};
  FileStamp out;
  out.exists = true;
  out.device = static_cast<std::uint64_t>(st.st_dev);
  out.inode = static_cast<std::uint64_t>(st.st_ino);
  out.size = static_cast<std::int64_t>(st.st_size);
  out.modified = st.st_mtim;
  out.changed = st.st_ctim;
  return out;
}

namespace {

bool alive(std::uint32_t pid) { return marker_process_alive(pid); }

// The pid of a marker name "{slug}-{pid}.json" of this host's slug.
std::optional<std::uint32_t> name_pid(std::string_view name, std::string_view host_slug) {
  if (!core::utf8::is_valid(name) || !name.ends_with(".json")) return std::nullopt;
  name.remove_suffix(5);
  // The last dash is the divider, since a slug may hold dashes itself: with the slug "my-host",
  // "my-host-412.json" gives 412.
  const std::size_t dash = name.rfind('-');
  if (dash == std::string_view::npos || name.substr(0, dash) != host_slug) return std::nullopt;
  std::string_view digits = name.substr(dash + 1);
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Checked after each digit, so value stays far below the 64-bit limit however long the name
    // is.
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// Reads a marker of a process that must be gone.
Result<RunningFile, IoError> read_dead(const fs::path& path) {
  auto text = state::atomic::read_file(path);
  if (!text) return std::move(text).error();
  auto file = json::read<RunningFile>(*text);
  if (!file) return IoError::other(file.error().message());
  // The pid inside the file counts here, not the one in its name. Editing the marker of a live
  // process could clash with that process's own writes.
  if (alive(file->pid))
    return IoError::with_message(EACCES, path.string() + " belongs to a running process");
  return std::move(file).value();
}

// A marker of a gone process that does not read moves aside, out of the
// listing's way, to "{name}.unreadable" (or "{name}.unreadable-{n}" when
// that is taken): it may name the journals of work still to file. Linked
// under the new name before the old one goes, so nothing is ever replaced;
// a marker that cannot be moved stays where it is. Either way it is said
// in the log.
void set_aside(const fs::path& path, std::string_view why) {
  constexpr std::string_view kTarget = "veltrix::state::running";
  const std::string shown = core::utf8::to_valid(path.native());
  for (int n = 1; n <= 100; ++n) {
    fs::path aside = path;
    aside += n == 1 ? std::string(".unreadable") : ".unreadable-" + std::to_string(n);
    // link fails with EEXIST on a taken name, so the test and the claim are one step.
    if (::link(path.c_str(), aside.c_str()) == 0) {
      ::unlink(path.c_str());
      core::log::warn(kTarget, "the running-task marker " + shown + " of a gone process does not read (" +
                                   std::string(why) + "); set aside as " +
                                   core::utf8::to_valid(aside.native()));
      return;
    }
    // An error other than a taken name would most likely meet the next name too, so the search
    // ends here.
    if (errno != EEXIST) {
      core::log::warn(kTarget, "the running-task marker " + shown + " of a gone process does not read (" +
                                   std::string(why) + ") and could not be set aside: " + core::io_message(errno) +
                                   "; it is left where it is");
      return;
    }
  }
  core::log::warn(kTarget, "the running-task marker " + shown + " of a gone process does not read (" +
                               std::string(why) + ") and has no free name to be set aside under; it is left where it is");
}

Status<IoError> write_or_delete(const fs::path& path, const RunningFile& file) {
  if (file.tasks.empty()) return state::running::remove(path);
  return Marker::write(path, file);
}

}  // namespace

Status<IoError> remove(const fs::path& path) {
  // A marker that is already gone counts as removed.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return IoError::last();
  return Unit{};
}

// A folder that cannot be opened gives an empty list. When inputs is given, it collects the host,
// file stamps and pid answers the result rests on, so that InterruptedScan can later tell whether
// they still hold without listing again.
std::vector<Interrupted> list_markers(const fs::path& folder, const HostCall& host_call,
                                      const StatCall& stat, ListingInputs* inputs) {
  std::vector<Interrupted> runs;
  // Read with the plain directory calls: the folder is mostly empty.
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return runs;
  // The host is asked for once a marker's name needs it.
  std::optional<std::string> host, host_slug;
  const auto alive_counted = [inputs](std::uint32_t pid) {
    const bool is = alive(pid);
    if (inputs) inputs->processes.emplace_back(pid, is);
    return is;
  };
  for (;;) {
    const dirent* entry = ::readdir(dir);
    if (!entry) break;
    const std::string_view name(entry->d_name);
    if (!name.ends_with(".json")) continue;
    if (!host) {
      const auto asked = host_call ? host_call() : hostname();
      // An unknown host is noted as "", not as the "localhost" used below, to match what
      // InterruptedScan compares it with.
      if (inputs) inputs->host = asked.value_or("");
      host = asked.value_or("localhost");
      host_slug = slug(*host);
    }
    const auto pid = name_pid(name, *host_slug);
    // Names of other hosts, or without a proper pid, are passed over and not noted in inputs.
    if (!pid) continue;
    const fs::path path = folder / name;
    // Stamped before it is read: a change made during the read then shows as a different stamp
    // later.
    if (inputs) inputs->files.emplace_back(path, stamp_of(path, stat));
    auto text = state::atomic::read_file(path);
    auto file = text ? json::read<RunningFile>(*text) : Result<RunningFile, json::Error>();
    if (!text || !file) {
      // With no readable content the pid in the name is all there is to go by. While that process
      // lives, its marker is left alone.
      if (!alive_counted(*pid)) set_aside(path, text ? file.error().message() : text.error().message());
      continue;
    }
    // The name carries just the slug, so the full host in the file is compared as well; a pid
    // means nothing on another host. The host goes first, which spares the process check for
    // foreign markers.
    if (file->host != *host || alive_counted(file->pid)) continue;
    // The process is gone and nothing is left to recover, so the marker goes.
    if (file->tasks.empty()) {
      (void)state::running::remove(path);
      continue;
    }
    runs.push_back(Interrupted{path, std::move(file).value()});
  }
  ::closedir(dir);
  // Oldest run first; runs with the same start time stay in the order the directory gave them.
  std::stable_sort(runs.begin(), runs.end(), [](const Interrupted& a, const Interrupted& b) {
    return a.run.started_at_unix_ms < b.run.started_at_unix_ms;
  });
  return runs;
}

std::vector<Interrupted> interrupted(const fs::path& folder) {
  return list_markers(folder, {}, {}, nullptr);
}

// Drops each task with this id. An id that is not listed is no error: the tasks are written back
// as they were.
Status<IoError> dismiss(const fs::path& path, std::uint64_t id) {
  auto file = read_dead(path);
  if (!file) return std::move(file).error();
  std::erase_if(file->tasks, [id](const Task& t) { return t.id == id; });
  return write_or_delete(path, *file);
}

Status<IoError> output_ended(const fs::path& path, std::uint64_t id) {
  auto file = read_dead(path);
  if (!file) return std::move(file).error();
  // A Load or Output task ends with its output and is dropped. A task of another kind with this id
  // stays listed and just loses its holds_output flag: for id 7, a Load goes, while another kind
  // remains with false.
  std::erase_if(file->tasks, [id](const Task& t) {
    return t.id == id && (t.kind == TaskKind::Load || t.kind == TaskKind::Output);
  });
  auto it = std::find_if(file->tasks.begin(), file->tasks.end(),
                         [id](const Task& t) { return t.id == id; });
  if (it != file->tasks.end()) it->holds_output = false;
  // Deletes the marker if the dropped task was its last.
  return write_or_delete(path, *file);
}

// Gives a copy of the first task with this id and leaves the marker unchanged; an unknown id is
// ENOENT, unlike in dismiss.
Result<Task, IoError> dead_task(const fs::path& path, std::uint64_t id) {
  auto file = read_dead(path);
  if (!file) return std::move(file).error();
  for (const Task& t : file->tasks)
    if (t.id == id) return t;
  return IoError::with_message(ENOENT, path.string() + " lists no task " + std::to_string(id));
}

}  // namespace veltrix::state::running
