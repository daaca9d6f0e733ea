#pragma once
// state::running::InterruptedScan: `interrupted` over one markers folder for
// a reader that asks again and again (the assistant's `interrupted` tool, on
// every call). The folder is read again only when something the last reading
// depended on may have changed: the folder's own metadata (inode, times,
// size), that of every marker file of this host's slug it read, the liveness
// of the processes those markers name, or the host name, when a marker's
// name needed it. With an unchanged folder a call costs one stat, or, where
// the folder is watched, one poll of the watch and the mount table.
//
// The watch (Linux inotify, taken at each reading, before the folder is
// read) reports every change to the folder, its entries and the marker files
// in it, the folder's being moved or removed, and a change to the entry of
// any folder on its path (so that a parent renamed or replaced is seen too).
// Any event, a lost event or a watch that ends makes the next call read
// again. A mount over the folder or a folder above it, which no watch
// reports, is seen by the device and inode of each, compared whenever the
// mount table has changed (a poll of /proc/self/mountinfo, in the same
// system call that asks the watch for events; at every call where it cannot
// be opened). Where the folder cannot be watched (it does not exist, the system
// has no watches left, a marker is a link whose target the watch would not
// see, or the probe brings its own stat), the stamps above decide.
//
//   InterruptedScan scan(folder);
//   for (const Interrupted& run : *scan.runs()) ...
//
// File times have a granularity (a few milliseconds on most file systems,
// whole seconds on some), so a change that comes soon after the folder's
// last change can leave its metadata as it was. A reading made within the
// settling margin after the latest change time it saw (kSettling, or
// kCoarseSettling when the folder's times are whole seconds) is not trusted:
// the next call reads again, until a reading comes late enough.
//
// Threads: one lock guards the scan; readers may share it.

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/state/running/interrupted.hpp"

namespace veltrix::state::running {

class InterruptedScan {
 public:
  // What the scan asks the system; each left empty is the system's own.
  struct Probe {
    // The wall clock that file times are stamped on.
    std::function<std::chrono::system_clock::time_point()> now;
    std::function<std::optional<std::string>()> hostname;
    std::function<int(const char* path, struct ::stat* out)> stat;
  };

  static constexpr std::chrono::milliseconds kSettling{100};
  static constexpr std::chrono::milliseconds kCoarseSettling{2000};

  explicit InterruptedScan(std::filesystem::path folder, Probe probe = {});
  InterruptedScan(const InterruptedScan&) = delete;
  InterruptedScan& operator=(const InterruptedScan&) = delete;
  ~InterruptedScan();

  const std::filesystem::path& folder() const { return folder_; }

  // What `interrupted(folder())` gives now. The same pointer as the last
  // call's while the runs are the same, read again or not.
  std::shared_ptr<const std::vector<Interrupted>> runs();

  // How many times the folder has been read.
  std::uint64_t readings() const;

  // Whether the last reading is held by a watch rather than by stamps.
  bool watching() const;

 private:
  struct Reading;
  bool still_holds(const Reading& reading) const;
  bool watch();
  bool watch_quiet() const;
  void unwatch();

  std::filesystem::path folder_;
  Probe probe_;
  mutable std::mutex mutex_;
  std::unique_ptr<Reading> last_;
  std::shared_ptr<const std::vector<Interrupted>> runs_;
  std::uint64_t readings_ = 0;
  int watch_fd_ = -1;
  int mounts_fd_ = -1;  // the mount table, polled for its changes
  // The folders on the path that are watched for one entry, by watch
  // descriptor: the name of that entry (the next folder on the path).
  std::vector<std::pair<int, std::string>> path_watches_;
};

}  // namespace veltrix::state::running
