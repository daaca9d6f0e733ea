/*
 * Owns a file descriptor and does whole reads and writes on it, retrying calls broken off by a
 * signal. A File holds one descriptor or -1 and closes what it holds when destroyed or assigned
 * over. Writers call write_all, sync and close in that order, because the destructor has no way to
 * report a failed close.
 */
#include "veltrix/state/atomic/file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace veltrix::state::atomic {

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far is closed first, so assigning an empty File() is a way to close
    // early.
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

Status<IoError> File::write_all(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoError::last();
    }
    if (n == 0) return IoError::from_errno(EIO);  // a write that takes nothing
    // A write may take fewer bytes than offered; the next round goes on from here.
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

Status<IoError> File::close() {
  // Released before closing, so the destructor cannot close the number again after it was reused.
  // EINTR counts as closed, because Linux has freed the descriptor by then. A second call does
  // nothing and succeeds.
  const int fd = release();
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) return IoError::last();
  return Unit{};
}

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

bool holds_exactly(const std::filesystem::path& path, std::string_view bytes) {
  File in(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!in.is_open()) return false;
  struct stat st {};
  if (::fstat(in.fd(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // A differing size settles it without reading the content.
  if (static_cast<std::uint64_t>(st.st_size) != bytes.size()) return false;
  char buffer[8192];
  std::size_t at = 0;
  for (;;) {
    const ssize_t n = ::read(in.fd(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return at == bytes.size();
    const auto got = static_cast<std::size_t>(n);
    // Keeps at within bytes.size() even if the file grows while it is read; one that shrinks fails
    // the length check at its end.
    if (got > bytes.size() - at || bytes.compare(at, got, std::string_view(buffer, got)) != 0)
      return false;
    at += got;
  }
}

}  // namespace veltrix::state::atomic
