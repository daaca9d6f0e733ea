#pragma once
// The one reading of a markers folder behind `interrupted` and
// InterruptedScan, which can also say what the listing depended on: the
// marker files of this host's slug it read, the processes whose liveness
// counted and the host name, when a marker's name needed it.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/state/running/interrupted.hpp"

namespace veltrix::state::running {

// What a file's metadata says about a change to it; `exists` false when it
// could not be looked at.
struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  timespec modified{};
  timespec changed{};
  friend bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode &&
           a.size == b.size && a.modified.tv_sec == b.modified.tv_sec &&
           a.modified.tv_nsec == b.modified.tv_nsec && a.changed.tv_sec == b.changed.tv_sec &&
           a.changed.tv_nsec == b.changed.tv_nsec;
  }
};

using StatCall = std::function<int(const char* path, struct ::stat* out)>;
using HostCall = std::function<std::optional<std::string>()>;

FileStamp stamp_of(const std::filesystem::path& path, const StatCall& stat);

struct ListingInputs {
  std::optional<std::string> host;  // asked for: the name it gave ("" for none)
  std::vector<std::pair<std::filesystem::path, FileStamp>> files;
  std::vector<std::pair<std::uint32_t, bool>> processes;  // pid, alive
};

// Whether a marker's process counts as alive (this process always does).
bool marker_process_alive(std::uint32_t pid);

// The runs `interrupted` lists; `inputs`, when given, gets what they
// depended on (every marker file's stamp taken before it was read).
std::vector<Interrupted> list_markers(const std::filesystem::path& folder, const HostCall& host,
                                      const StatCall& stat, ListingInputs* inputs);

}  // namespace veltrix::state::running
