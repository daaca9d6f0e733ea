#include "veltrix/state/files/plain_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/files/file_error.hpp"
#include "veltrix/state/files/text_lines.hpp"

namespace veltrix::state::files {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

IoError too_large(const fs::path& path, std::uint64_t cap) {
  return IoError::with_message(kFileTooLarge,
                               path.string() + " is over " + std::to_string(cap / kMiB) + " MiB");
}

std::string cap_text(std::uint64_t cap) {
  return cap >= kMiB ? std::to_string(cap / kMiB) + " MiB" : std::to_string(cap / 1024) + " KiB";
}

// What a file that is not a plain file is, in a few words.
std::string kind_of(mode_t mode) {
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

// The whole of an open plain file of at most `cap` bytes, closed after;
// `too_big()` is the refusal of a larger one. Never more than cap + 1 bytes
// are read, so a file that grows while read cannot take more memory than
// the cap allows.
template <typename TooBig>
Result<std::string, IoError> read_within(state::atomic::File& file, std::uint64_t cap, TooBig too_big) {
  struct stat st {};
  if (::fstat(file.fd(), &st) != 0) return IoError::last();
  if (static_cast<std::uint64_t>(st.st_size) > cap) return too_big();
  auto text = read_up_to(file, cap + 1);
  if (!text) return std::move(text).error();
  if (text->size() > cap) return too_big();
  if (auto closed = file.close(); !closed) return std::move(closed).error();
  return std::move(*text);
}

}  // namespace

Result<std::string, IoError> read_outside(const fs::path& path, std::uint64_t cap) {
  // O_NONBLOCK: a named pipe with no writer must not hang the open.
  state::atomic::File file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0666));
  if (!file.is_open()) return IoError::last();
  struct stat st {};
  if (::fstat(file.fd(), &st) != 0) return IoError::last();
  if (S_ISDIR(st.st_mode)) return IoError::from_errno(EISDIR);
  if (!S_ISREG(st.st_mode)) return invalid_input(kind_of(st.st_mode) + ", not a plain file");
  return read_within(file, cap,
                     [cap] { return IoError::with_message(kFileTooLarge, "larger than " + cap_text(cap)); });
}

Result<state::atomic::File, IoError> open_plain(const fs::path& path) {
  // O_NONBLOCK: a named pipe with no writer must not hang the open.
  state::atomic::File file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
  if (!file.is_open()) return IoError::last();
  struct stat st {};
  if (::fstat(file.fd(), &st) != 0) return IoError::last();
  if (!S_ISREG(st.st_mode)) return invalid_input(path.string() + " is not a plain file");
  return file;
}

Result<std::string, IoError> read_up_to(const state::atomic::File& file, std::uint64_t limit) {
  struct stat st {};
  const std::uint64_t size = ::fstat(file.fd(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  std::string text;
  text.reserve(static_cast<std::size_t>(std::min(size + 1, limit)));
  char buffer[65536];
  while (text.size() < limit) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, limit - text.size()));
    const ssize_t n = ::read(file.fd(), buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoError::last();
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

Result<std::string, IoError> read_capped_bytes(const fs::path& path, std::uint64_t cap) {
  auto file = open_plain(path);
  if (!file) return std::move(file).error();
  return read_within(*file, cap, [&path, cap] { return too_large(path, cap); });
}

Result<std::string, IoError> read_capped(const fs::path& path, std::uint64_t cap) {
  auto text = read_capped_bytes(path, cap);
  if (text && !core::utf8::is_valid(*text)) return invalid_data(kNotUtf8);
  return text;
}

}  // namespace veltrix::state::files
