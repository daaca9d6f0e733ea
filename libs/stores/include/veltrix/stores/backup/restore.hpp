#pragma once
// Opening a backup archive, planning a restore into the data folder, and
// restoring: a restore only ever adds files. Planning reads any archive,
// hostile ones included, without writing anything: names that would land
// outside the data folder, names a case-insensitive disk would merge,
// oversized entries, links and files already present are told apart, and
// parameter tables count as signed only when the signed PID library in the
// archive vouches for their bytes.
//
//   auto shown = backup::inspect(data_dir, archive_path);             // what a restore would do
//   auto done = backup::restore(data_dir, archive_path, *shown, false); // plans again, then adds
//
// The library's keys are an argument so that tests sign with their own.

#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/stores/backup/backup_error.hpp"
#include "veltrix/stores/backup/manifest.hpp"

namespace veltrix::stores::backup {

// The oldest library that vouches for the tables in a backup.
inline constexpr std::uint32_t kVouchingDate = 20261102;
inline constexpr std::uint32_t kVouchingSerial = 2;

// One entry of an open archive as the reader sees it.
struct ArchiveEntry {
  std::string name;     // the stored name: UTF-8, or read as code page 437
  std::uint64_t index = 0;
  std::uint64_t size = 0;  // declared uncompressed size
  bool link = false;       // its Unix mode marks a symbolic link
  bool folder = false;     // its name ends in "/" or "\"
};

// An open archive: its entries in archive order, one per distinct stored
// name (a later entry of the same name takes the earlier one's place).
class Archive {
 public:
  zip_t* zip() const { return zip_.get(); }
  const std::vector<ArchiveEntry>& entries() const { return entries_; }

 private:
  friend Result<Archive, BackupError> open(const std::filesystem::path& path);
  struct Discard {
    void operator()(zip_t* z) const { zip_discard(z); }
  };
  std::unique_ptr<zip_t, Discard> zip_;
  std::vector<ArchiveEntry> entries_;
};

// A failed entry of a restore.
struct Failed {
  std::string path;  // the restored name
  std::string error;
  friend bool operator==(const Failed&, const Failed&) = default;
};

// An entry a restore may write, as the plan keeps it.
struct PlanEntry {
  std::string name;
  std::uint64_t size = 0;
  bool is_signed = false;
  friend bool operator==(const PlanEntry&, const PlanEntry&) = default;
};

// What a restore would do, or did. JSON: the members below in order (the
// C++ names `added` and `unsigned_names` are written "new" and "unsigned");
// `entries` is kept in memory only.
struct Plan {
  Manifest manifest;
  std::vector<std::string> added;  // "new"
  std::uint64_t bytes = 0;
  std::vector<std::string> unsigned_names;  // "unsigned"
  std::uint64_t unsigned_bytes = 0;
  std::vector<std::string> already_here;
  std::vector<std::string> conflicts;
  std::vector<Skipped> refused;
  std::vector<Failed> failed;
  std::vector<PlanEntry> entries;  // by name, byte order
  friend bool operator==(const Plan&, const Plan&) = default;
};

// One entry a restore may write, with what it needs to write it.
struct Planned {
  std::string name;                   // the restored name
  std::optional<std::string> sha256;  // the library's digest of a vouched entry
  std::uint64_t index = 0;
  std::uint64_t size = 0;
  bool is_signed = false;
  friend bool operator==(const Planned&, const Planned&) = default;
};

struct Planning {
  Plan plan;
  std::vector<Planned> planned;  // by name
};

// The keys the PID library's manifest is checked with: the built-in one.
std::vector<std::string> library_keys();

// Opens the file and reads the ZIP directory: Io, Zip, or TooMany over 200,000 names.
Result<Archive, BackupError> open(const std::filesystem::path& path);
// What restoring `archive` into `data_dir` would do; nothing is written.
Result<Planning, BackupError> plan(const Archive& archive, const std::filesystem::path& data_dir,
                                   const std::vector<std::string>& keys = library_keys());
// open, then plan, dropping the planned list.
Result<Plan, BackupError> inspect(const std::filesystem::path& data_dir,
                                  const std::filesystem::path& archive_path,
                                  const std::vector<std::string>& keys = library_keys());
// Plans again, refuses with Changed when anything the technician was shown
// differs, then adds the chosen files; per-entry failures go to `failed`.
// `stop` is asked before each file and each block of one: once it answers
// true the restore ends with RestoreStopped, the file in hand left unplaced
// and every file placed before it kept (a restore only adds, so running it
// again adds what is missing).
Result<Plan, BackupError> restore(const std::filesystem::path& data_dir,
                                  const std::filesystem::path& archive_path, const Plan& shown,
                                  bool include_unsigned,
                                  const std::vector<std::string>& keys = library_keys(),
                                  const std::function<bool()>& stop = {});

// Whether the file at `path` under `dir_fd` (a descriptor, or AT_FDCWD),
// not followed through a link, holds exactly the entry's content.
Result<bool, IoError> same_bytes(const Archive& archive, std::uint64_t index, int dir_fd,
                                 const std::filesystem::path& path);

const json::Codec& json_codec(const Failed*);
const json::Codec& json_codec(const Plan*);

}  // namespace veltrix::stores::backup
