#pragma once
// backup::ZipWriter: a ZIP archive streamed onto an open file, entry by entry,
// each DEFLATE-compressed at level 6 with the fixed time 1980-01-01 00:00, no
// directory entries, no permissions and no large-entry (ZIP64) fields. Only
// an archive of more than 65535 entries gets the ZIP64 end record, which
// leaves its entries as they are.

#include <zlib.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/stores/backup/backup_error.hpp"

namespace veltrix::stores::backup {

class ZipWriter {
 public:
  // Writes at the start of `fd` (an empty file open for writing); the
  // descriptor stays the caller's.
  explicit ZipWriter(int fd);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Starts an entry; a name already written is a ZIP error.
  Status<BackupError> begin(std::string_view name);
  Status<BackupError> write(std::span<const std::uint8_t> bytes);
  // Ends the entry: its CRC and sizes are put into its local header.
  Status<BackupError> end();
  // Writes the central directory and flushes everything to the file.
  Status<BackupError> finish();

 private:
  struct Entry {
    std::string name;
    std::uint32_t crc = 0;
    std::uint64_t compressed = 0;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;
  };
  Status<BackupError> put(std::span<const std::uint8_t> bytes);
  Status<BackupError> flush();
  Status<BackupError> deflate_into(int flush_mode);

  int fd_;
  z_stream z_{};
  bool z_open_ = false;
  std::vector<std::uint8_t> buffer_;  // bytes not yet written to the file
  std::uint64_t offset_ = 0;          // bytes put so far
  std::vector<Entry> entries_;
  std::unordered_set<std::string> names_;
  bool in_entry_ = false;
};

}  // namespace veltrix::stores::backup
