/*
 * Builds the errors that the backup code returns and turns them into sentences for a person. A
 * factory picks the kind and fills just the fields that kind uses: text_ for words or a path,
 * number_ for a count, size or format, of_ for the total beside a count. message() then switches
 * on the kind and reads the same fields back, so a factory and its case must change together.
 */
#include "veltrix/stores/backup/backup_error.hpp"

#include <utility>

#include "veltrix/stores/backup/manifest.hpp"

namespace veltrix::stores::backup {

BackupError BackupError::io(IoError error) {
  BackupError e(Kind::Io);
  e.text_ = error.message();
  return e;
}

BackupError BackupError::zip(std::string zip_error) {
  BackupError e(Kind::Zip);
  e.text_ = std::move(zip_error);
  return e;
}

BackupError BackupError::not_backup(std::string why) {
  BackupError e(Kind::NotBackup);
  e.text_ = std::move(why);
  return e;
}

BackupError BackupError::newer(std::uint32_t format) {
  BackupError e(Kind::Newer);
  e.number_ = format;
  return e;
}

BackupError BackupError::already_there(std::string path) {
  BackupError e(Kind::AlreadyThere);
  e.text_ = std::move(path);
  return e;
}

BackupError BackupError::too_big(std::uint64_t bytes) {
  BackupError e(Kind::TooBig);
  e.number_ = bytes;
  return e;
}

BackupError BackupError::too_many(std::uint64_t entries) {
  BackupError e(Kind::TooMany);
  e.number_ = entries;
  return e;
}

// Both counts share one type, so swapped arguments would compile; 3 and 10 read as "3 of 10 files
// were written".
BackupError BackupError::restore_stopped(std::uint64_t written, std::uint64_t chosen) {
  BackupError e(Kind::RestoreStopped);
  e.number_ = written;
  e.of_ = chosen;
  return e;
}

std::string BackupError::message() const {
  switch (kind_) {
    case Kind::Io:
      return text_;
    case Kind::Zip:
      return "not a readable zip: " + text_;
    case Kind::NotBackup:
      return "not a Veltrix backup: " + text_;
    case Kind::Newer:
      return "written by a newer Veltrix (backup format " + std::to_string(number_) + ", this reads " +
             std::to_string(kFormat) + ")";
    case Kind::AlreadyThere:
      return text_ + " is already there";
    case Kind::TooBig: {
      // Rounds up, so a total one byte over the limit shows as one MiB more than the limit instead
      // of equal to it. Testing the remainder avoids adding to number_, which could overflow near
      // the top of the range.
      const std::uint64_t mib = number_ / kMiB + (number_ % kMiB != 0 ? 1 : 0);
      return "it would write " + std::to_string(mib) + " MiB, more than a restore ever writes (" +
             std::to_string(kRestoreMaxMib) + " MiB)";
    }
    case Kind::TooMany:
      return "it holds " + std::to_string(number_) + " files, more than a backup ever holds (" +
             std::to_string(kMaxEntries) + ")";
    case Kind::Changed:
      return "the backup has changed since it was read; open it again to see what it holds now";
    case Kind::Stopped:
      return "the backup was stopped before it was complete; no archive was written";
    case Kind::RestoreStopped:
      return "the restore was stopped before it was complete: " + std::to_string(number_) + " of " +
             std::to_string(of_) + " files were written; restore from the backup again to add the rest";
  }
  // Reached only when kind_ holds a value that no case names.
  return {};
}

}  // namespace veltrix::stores::backup
