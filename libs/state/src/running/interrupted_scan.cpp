#include "veltrix/state/running/interrupted_scan.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "marker_listing.hpp"
#include "veltrix/state/running/marker.hpp"

namespace veltrix::state::running {
namespace fs = std::filesystem;

namespace {

std::chrono::system_clock::time_point time_of(const timespec& t) {
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
}

// The device and inode of `folder` and of each folder above it, up to the
// root: a mount over any of them (which no watch reports) changes one.
std::vector<std::pair<std::uint64_t, std::uint64_t>> path_ids(const fs::path& folder) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ids;
  std::error_code error;
  fs::path at = fs::absolute(folder, error);
  if (error) return ids;
  for (;;) {
    struct ::stat st {};
    if (::stat(at.c_str(), &st) == 0) {
      ids.emplace_back(static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino));
    } else {
      ids.emplace_back(0, 0);
    }
    if (!at.has_relative_path()) break;
    at = at.parent_path();
  }
  return ids;
}

}  // namespace

struct InterruptedScan::Reading {
  // The folder's and its parents' device and inode, for a watched reading.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> path;
  FileStamp folder;
  ListingInputs inputs;
  // Read late enough after the latest change it saw to trust its stamps.
  bool settled = false;
  // Held by the watch: a change to what it read shows as a pending event.
  bool watched = false;
};

InterruptedScan::InterruptedScan(fs::path folder, Probe probe)
    : folder_(std::move(folder)), probe_(std::move(probe)) {}

InterruptedScan::~InterruptedScan() { unwatch(); }

void InterruptedScan::unwatch() {
  if (watch_fd_ >= 0) ::close(watch_fd_);
  watch_fd_ = -1;
  if (mounts_fd_ >= 0) ::close(mounts_fd_);
  mounts_fd_ = -1;
  path_watches_.clear();
}

bool InterruptedScan::watch() {
  unwatch();
  if (probe_.stat) return false;  // the probe's file system is not the one a watch sees
  std::error_code error;
  const fs::path folder = fs::absolute(folder_, error);
  if (error) return false;
  std::vector<std::string> names;
  for (const fs::path& part : folder.relative_path()) {
    const std::string name = part.string();
    if (name.empty() || name == ".") continue;
    if (name == "..") return false;  // resolved by the kernel, not by the path's text
    names.push_back(name);
  }
  watch_fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_fd_ < 0) return false;
  // From the root down, each folder for the entry of the next one: made,
  // removed, moved in or out, or the folder itself moved or removed.
  constexpr std::uint32_t kPath = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                  IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
  // The folder for any change to it or to a file in it.
  constexpr std::uint32_t kFolder = kPath | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE;
  fs::path at = folder.root_path();
  for (const std::string& name : names) {
    const int wd = ::inotify_add_watch(watch_fd_, at.c_str(), kPath);
    if (wd < 0) {
      unwatch();
      return false;
    }
    path_watches_.emplace_back(wd, name);
    at /= name;
  }
  if (::inotify_add_watch(watch_fd_, at.c_str(), kFolder) < 0) {
    unwatch();
    return false;
  }
  // The mount table, which the kernel marks changed for poll (POLLPRI) from
  // the moment it is opened: the path's identity is looked at again only
  // after a mount or an unmount somewhere. Without it, at every call.
  mounts_fd_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  return true;
}

bool InterruptedScan::watch_quiet() const {
  alignas(inotify_event) std::array<char, 4096> buffer;
  for (;;) {
    const ssize_t got = ::read(watch_fd_, buffer.data(), buffer.size());
    if (got < 0) return errno == EAGAIN;  // none pending; any other error: read again
    if (got == 0) return false;
    for (ssize_t at = 0; at < got;) {
      inotify_event event;
      std::memcpy(&event, buffer.data() + at, sizeof event);
      const char* name = buffer.data() + at + sizeof event;
      at += static_cast<ssize_t>(sizeof event + event.len);
      if (event.mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) return false;
      const auto on_path = std::find_if(path_watches_.begin(), path_watches_.end(),
                                        [&](const auto& w) { return w.first == event.wd; });
      // A folder on the path: only the entry of the next folder counts.
      if (on_path == path_watches_.end() || (event.len > 0 && on_path->second == name))
        return false;
    }
  }
}

bool InterruptedScan::still_holds(const Reading& reading) const {
  if (!reading.settled) return false;
  if (reading.watched) {
    // One poll tells whether anything happened since: a pending event of
    // the watch, or a change of the mount table (which the poll itself
    // marks seen). Only then are the events read, or the path's folders
    // looked at again.
    pollfd fds[2] = {{watch_fd_, POLLIN, 0}, {mounts_fd_, POLLPRI, 0}};
    const int polled = ::poll(fds, mounts_fd_ >= 0 ? 2 : 1, 0);
    if (polled < 0) return false;
    if ((fds[0].revents & ~POLLIN) != 0) return false;
    if ((fds[0].revents & POLLIN) != 0 && !watch_quiet()) return false;
    const bool mounts_moved = mounts_fd_ < 0 || (fds[1].revents & (POLLPRI | POLLERR)) != 0;
    if (mounts_moved && path_ids(folder_) != reading.path) return false;
  } else {
    if (stamp_of(folder_, probe_.stat) != reading.folder) return false;
    for (const auto& [path, stamp] : reading.inputs.files)
      if (stamp_of(path, probe_.stat) != stamp) return false;
  }
  for (const auto& [pid, alive] : reading.inputs.processes)
    if (marker_process_alive(pid) != alive) return false;
  if (reading.inputs.host) {
    const auto host = probe_.hostname ? probe_.hostname() : hostname();
    if (host.value_or("") != *reading.inputs.host) return false;
  }
  return true;
}

std::shared_ptr<const std::vector<Interrupted>> InterruptedScan::runs() {
  std::lock_guard lock(mutex_);
  if (last_ && still_holds(*last_)) return runs_;

  // The watch first: a change while the folder is read shows as an event.
  const bool watched = watch();
  // The time first: a change after it is stamped no earlier than it.
  const auto read_at = probe_.now ? probe_.now() : std::chrono::system_clock::now();
  auto reading = std::make_unique<Reading>();
  if (watched) reading->path = path_ids(folder_);
  reading->folder = stamp_of(folder_, probe_.stat);
  auto found = list_markers(folder_, probe_.hostname, probe_.stat, &reading->inputs);
  ++readings_;
  reading->watched = watched && reading->folder.exists &&
                     std::all_of(reading->inputs.files.begin(), reading->inputs.files.end(),
                                 [](const auto& file) {
                                   // A change through a link elsewhere is not the folder's event.
                                   struct ::stat st {};
                                   return ::lstat(file.first.c_str(), &st) == 0 &&
                                          S_ISREG(st.st_mode) && st.st_nlink == 1;
                                 });
  if (!reading->watched) unwatch();
  if (reading->watched) {
    reading->settled = true;
  } else if (!reading->folder.exists) {
    // Nothing to list; the folder's coming into being changes its stamp.
    reading->settled = true;
  } else {
    timespec latest = reading->folder.changed;
    for (const auto& [path, stamp] : reading->inputs.files)
      if (stamp.exists && (stamp.changed.tv_sec > latest.tv_sec ||
                           (stamp.changed.tv_sec == latest.tv_sec &&
                            stamp.changed.tv_nsec > latest.tv_nsec)))
        latest = stamp.changed;
    const bool whole_seconds =
        reading->folder.changed.tv_nsec == 0 && reading->folder.modified.tv_nsec == 0;
    reading->settled = read_at >= time_of(latest) + (whole_seconds ? kCoarseSettling : kSettling);
  }
  last_ = std::move(reading);
  if (!runs_ || *runs_ != found)
    runs_ = std::make_shared<const std::vector<Interrupted>>(std::move(found));
  return runs_;
}

std::uint64_t InterruptedScan::readings() const {
  std::lock_guard lock(mutex_);
  return readings_;
}

bool InterruptedScan::watching() const {
  std::lock_guard lock(mutex_);
  return last_ && last_->watched;
}

}  // namespace veltrix::state::running
