#pragma once
// state::atomic::File: an open file descriptor owned by one object, closed when the
// object goes; the writes the bench's stored files need, each repeated after
// a signal and failing on a write that takes nothing.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"

namespace veltrix::state::atomic {

class File {
 public:
  File() = default;
  explicit File(int fd) : fd_(fd) {}
  File(File&& other) noexcept : fd_(other.release()) {}
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  int release();

  // Writes every byte.
  Status<IoError> write_all(std::span<const std::uint8_t> bytes);
  Status<IoError> write_all(std::string_view text);
  // Forces the content to disk.
  Status<IoError> sync();
  // Closes now, reporting a failure to close.
  Status<IoError> close();

 private:
  int fd_ = -1;
};

// The whole content of a file.
Result<std::string, IoError> read_file(const std::filesystem::path& path);

// Whether `path` is a regular file (a symbolic link is not followed) holding
// exactly `bytes`; false when it cannot be read.
bool holds_exactly(const std::filesystem::path& path, std::string_view bytes);

}  // namespace veltrix::state::atomic
