/*
 * Owns a POSIX file descriptor and moves bytes through it, and reads whole files into strings.
 * Ownership passes through release(), which leaves -1 behind; the destructor, move assignment and
 * close() all take a negative number as nothing to close, so a descriptor is closed by one owner
 * only.
 */
#include "veltrix/diagnostics/atomic/file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace veltrix::diagnostics::atomic {

// The self check matters: without it, moving a File onto itself would close the descriptor and
// then keep its dead number.
File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

int File::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

// The kernel may take fewer bytes than offered, so this loops: of 10 bytes with 4 taken, done
// becomes 4 and the next call offers the remaining 6. An interrupted call is repeated; empty input
// succeeds without a write.
Status<IoError> File::write_all(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoError::last();
    }
    if (n == 0) return IoError::from_errno(EIO);  // a write that takes nothing
    done += static_cast<std::size_t>(n);
  }
  return Unit{};
}

Status<IoError> File::write_all(std::string_view text) {
  return write_all(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Status<IoError> File::sync() {
  if (::fsync(fd_) != 0) return IoError::last();
  return Unit{};
}

// Gives the descriptor up before closing, so a failed close is not tried again by the destructor,
// which might hit a number reused elsewhere. Closing a File that holds nothing succeeds.
Status<IoError> File::close() {
  const int fd = release();
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) return IoError::last();
  return Unit{};
}

// A read of zero bytes is the end of the file, and an empty file gives an empty string. After a
// read error the text gathered so far is dropped.
Result<std::string, IoError> read_file(const std::filesystem::path& path) {
  File in(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.is_open()) return IoError::last();
  std::string out;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(in.fd(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoError::last();
    }
    if (n == 0) return out;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace veltrix::diagnostics::atomic
