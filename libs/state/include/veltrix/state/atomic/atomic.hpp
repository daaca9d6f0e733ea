#pragma once
// Atomic file replacement: every stored file of the bench reaches its name
// in one step, so a reader sees the old file or the new one, never a mix, and
// a crash leaves at most a stray temporary file beside the target.
//
//   replace(path, json::write_pretty(record));            // a document in place of the old one
//
//   auto part = create_part(target, /*private_file=*/true);   // a new document under a free name
//   part->file.write_all(bytes); part->file.close();
//   for (n...) { s = place_new(part->path, candidate(n)); if (s || !s.error().already_exists()) break; }
//   std::filesystem::remove(part->path, ignored);
//
// Temporary files are named ".veltrix-{pid}-{n}.part" beside their target,
// n from one process-wide counter, created exclusively (so never shared, even
// across processes) and never reused or cleaned up here. Any thread may call
// these at any time. The folder of each part is told, the first time one is
// made there, to whoever asked (`tell_part_folders`: the process's listing
// of the folders it writes parts in, which the next start sweeps).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/state/atomic/file.hpp"

namespace veltrix::state::atomic {

struct Part {
  std::filesystem::path path;
  File file;  // open for writing only
};

// A fresh temporary file beside `target`, mode 0600 when private, else 0666
// (both less the umask). Up to 64 names are tried; when all exist, an
// already-exists error "no free temporary name beside {target}". Any other
// failure (a missing folder: not found) is returned at once.
Result<Part, IoError> create_part(const std::filesystem::path& target, bool private_file);

// From now on each folder a part is first made in (as an absolute path) is
// handed to `seen`, once per folder, on the thread making the part; null:
// none. `seen` may make parts itself (its folder is then told too).
using PartFolderSeen = void (*)(const std::filesystem::path& folder);
void tell_part_folders(PartFolderSeen seen);

// Puts exactly `bytes` at `target`, replacing what was there, with fresh
// permissions: 0600 when private, else 0666 (both less the umask). The content reaches the disk before the
// rename and the rename before this returns, so a power loss leaves the old
// file or the new one. On failure the target is unchanged.
Status<IoError> replace(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                        bool private_file = false);
Status<IoError> replace(const std::filesystem::path& target, std::string_view text,
                        bool private_file = false);

// Puts the finished temporary file `temp` at `target`, which must not exist:
// an existing target is an already-exists error and nothing changes. Links it
// into place; where the file system has no hard links, moves it without
// replacing (then `temp` is gone), and where that is not offered either,
// copies it with its permission bits, forced to disk. After a failure no file
// is left at the target unless one was there before. `temp` is the caller's
// to remove.
Status<IoError> place_new(const std::filesystem::path& temp, const std::filesystem::path& target);

}  // namespace veltrix::state::atomic
