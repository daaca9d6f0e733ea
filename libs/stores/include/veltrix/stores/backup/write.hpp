#pragma once
// backup::write: the bench's data folder into a new archive
// "veltrix-backup-<stamp>.zip" (or "-2", "-3"... when the name is taken) in
// `folder`, never replacing anything, then recorded in the ledger.
//
//   auto written = backup::write(*state::files::data_dir(), "/media/usb/backups", settings, now_ms);
//   if (!written) show(written.error().message());
//
// Stored: files under "captures/", "manufacturer-pids/" and directly under
// "gdtf/" that a restore would bring back. Listed in the manifest as left out:
// links, credentials, backups and the folder being written to, unknown
// things, and files too large for a restore to accept. Passed over silently:
// dot names, ".part" files, logs and other caches. The archive is written
// into "<name>.part" (0600) and put in place only when complete and on disk;
// the part file is removed however it ends. `stop` is asked before every
// file and every block of 8 KiB: once it answers true the write ends with
// BackupError::stopped, the part file removed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/stores/backup/backup_error.hpp"
#include "veltrix/stores/backup/manifest.hpp"

namespace veltrix::stores::backup {

Result<Written, BackupError> write(const std::filesystem::path& data_dir, const std::filesystem::path& folder,
                                   const std::optional<nlohmann::json>& settings, std::uint64_t now_unix_ms,
                                   const std::function<bool()>& stop = {});

// One child of a folder: its name as text (invalid UTF-8 as U+FFFD) and path.
struct Child {
  std::string name;
  std::filesystem::path path;
};

// The children of `folder` sorted by name in byte order, ties by path.
Result<std::vector<Child>, IoError> sorted_children(const std::filesystem::path& folder);

// What the walk of the data folder gathers.
struct Gathered {
  struct File {
    std::string entry;
    std::filesystem::path source;
  };
  std::vector<File> files;
  std::vector<Skipped> skipped;
  Counts counts;
};

// The walk of the data folder that `write` stores; `avoid` is the canonical
// folder the archive is written into when that lies among what is walked.
Result<Gathered, IoError> gather(const std::filesystem::path& data_dir,
                                 const std::optional<std::filesystem::path>& avoid);

}  // namespace veltrix::stores::backup
