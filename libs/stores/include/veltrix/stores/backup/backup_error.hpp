#pragma once
// backup::BackupError: why a backup could not be written, opened or restored.
// Each case renders one sentence, shown unchanged by the session interface
// ("not a readable zip: ...", "it holds 200001 files, more than a backup ever
// holds (200000)", ...).

#include <cstdint>
#include <string>

#include "veltrix/core/io_error.hpp"

namespace veltrix::stores::backup {

class BackupError {
 public:
  enum class Kind : std::uint8_t { Io, Zip, NotBackup, Newer, AlreadyThere, TooBig, TooMany, Changed, Stopped,
                              RestoreStopped };

  static BackupError io(IoError error);
  static BackupError zip(std::string zip_error);
  static BackupError not_backup(std::string why);
  static BackupError newer(std::uint32_t format);
  static BackupError already_there(std::string path);
  static BackupError too_big(std::uint64_t bytes);
  static BackupError too_many(std::uint64_t entries);
  static BackupError changed() { return BackupError(Kind::Changed); }
  // A write stopped before its archive was complete (the program ending).
  static BackupError stopped() { return BackupError(Kind::Stopped); }
  // A restore stopped at a file boundary (the program ending) after writing
  // `written` of the `chosen` files it set out to write; what it wrote stays.
  static BackupError restore_stopped(std::uint64_t written, std::uint64_t chosen);

  Kind kind() const { return kind_; }
  std::string message() const;

  friend bool operator==(const BackupError&, const BackupError&) = default;

 private:
  explicit BackupError(Kind kind) : kind_(kind) {}
  Kind kind_;
  std::string text_;  // the I/O or ZIP error's text, the path, the reason
  std::uint64_t number_ = 0;
  std::uint64_t of_ = 0;
};

}  // namespace veltrix::stores::backup
