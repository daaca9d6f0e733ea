#pragma once
// state::applog::FileLog: the process's logger, appending formatted, cleaned lines to
// "{program}.log" in the log folder and rotating it at 512 KiB into
// "{program}.1.log" and "{program}.2.log".
//
// A line: "2026-01-02T03:04:05.006Z INFO  veltrix: message\n"; every line feed
// inside the message is followed by four spaces, so every unindented line of
// the file starts a record. Lines of the targets "app" and "veltrix..." are
// written at info and above, others at warn and above.
//
// Threads: one lock guards the open file, the size check, the rotation and the
// write; lines never interleave. Failures lose the line, never reach the caller.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "veltrix/core/log.hpp"

namespace veltrix::state::applog {

// The size at which the current file is rotated before the next line.
inline constexpr std::uint64_t kRotateAt = 524288;

class FileLog final : public core::log::Logger {
 public:
  FileLog(std::filesystem::path folder, std::string program);
  ~FileLog() override;
  FileLog(const FileLog&) = delete;
  FileLog& operator=(const FileLog&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  const std::string& program() const { return program_; }
  // "{program}.log" in the folder.
  std::filesystem::path current_file() const;

  bool enabled(core::log::Level level, std::string_view target) const override;
  void log(core::log::Level level, std::string_view target, std::string_view message) override;
  void flush() override;

  // One finished line for a time in Unix milliseconds; the message is cleaned
  // by `redact` first.
  static std::string format(std::uint64_t unix_ms, core::log::Level level, std::string_view target,
                            std::string_view message);

  // Appends a finished line, rotating first when the file has reached
  // kRotateAt. Without `wait` the lock is only tried: when it is held the line
  // is dropped (the failure hook must never block).
  void append(std::string_view line, bool wait);

 private:
  void rotate_locked();

  std::filesystem::path folder_;
  std::string program_;
  std::mutex lock_;
  int fd_ = -1;
};

}  // namespace veltrix::state::applog
