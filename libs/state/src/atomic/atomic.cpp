#include "veltrix/state/atomic/atomic.hpp"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <set>
#include <string>

namespace veltrix::state::atomic {
namespace fs = std::filesystem;

namespace {

std::atomic<std::uint64_t> g_next{0};

constexpr int kAttempts = 64;

// The folders parts were made in, and who is told of a new one.
struct PartFolders {
  std::mutex lock;
  PartFolderSeen seen = nullptr;
  std::set<fs::path> known;
};

PartFolders& part_folders() {
  static PartFolders* const folders = new PartFolders;  // never destroyed: parts are made as statics go
  return *folders;
}

// Tells the folder of a part just made, unless it was told before.
void note_part_folder(const fs::path& folder) noexcept {
  try {
    PartFolders& folders = part_folders();
    std::error_code ec;
    fs::path absolute = fs::absolute(folder.empty() ? fs::path(".") : folder, ec).lexically_normal();
    if (ec) return;
    PartFolderSeen seen = nullptr;
    {
      std::lock_guard held(folders.lock);
      if (!folders.seen || !folders.known.insert(absolute).second) return;
      seen = folders.seen;
    }
    seen(absolute);
  } catch (...) {
    // Unlisted, the part is still swept where the start sweeps anyway.
  }
}

fs::path folder_of(const fs::path& target) {
  fs::path parent = target.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

// Makes a finished rename in `folder` durable.
void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

Status<IoError> copy_new(const fs::path& temp, const fs::path& target) {
  struct stat st {};
  if (::stat(temp.c_str(), &st) != 0) return IoError::last();
  const mode_t bits = st.st_mode & 0777;
  File out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, bits));
  if (!out.is_open()) return IoError::last();

  auto copy = [&]() -> Status<IoError> {
    File in(::open(temp.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.is_open()) return IoError::last();
    std::array<std::uint8_t, 8192> buffer{};
    for (;;) {
      const ssize_t n = ::read(in.fd(), buffer.data(), buffer.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return IoError::last();
      }
      if (n == 0) break;
      if (auto w = out.write_all(std::span(buffer.data(), static_cast<std::size_t>(n))); !w)
        return w;
    }
    if (auto s = out.sync(); !s) return s;
    return out.close();
  };
  if (auto s = copy(); !s) {
    out = File();
    std::error_code ignored;
    fs::remove(target, ignored);
    return s;
  }
  return Unit{};
}

}  // namespace

Result<Part, IoError> create_part(const fs::path& target, bool private_file) {
  const fs::path folder = target.parent_path();
  const mode_t mode = private_file ? 0600 : 0666;
  // Listed before the part exists: a kill at any moment after leaves it found.
  note_part_folder(folder);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::uint64_t n = g_next.fetch_add(1, std::memory_order_relaxed);
    fs::path path = folder / (".veltrix-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".part");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) return Part{std::move(path), File(fd)};
    if (errno != EEXIST) return IoError::last();
  }
  return IoError::with_message(EEXIST, "no free temporary name beside " + target.string());
}

void tell_part_folders(PartFolderSeen seen) {
  PartFolders& folders = part_folders();
  std::lock_guard held(folders.lock);
  folders.seen = seen;
  folders.known.clear();
}

Status<IoError> replace(const fs::path& target, std::span<const std::uint8_t> bytes,
                        bool private_file) {
  auto part = create_part(target, private_file);
  if (!part) return std::move(part).error();
  auto put = [&]() -> Status<IoError> {
    if (!bytes.empty())
      if (auto w = part->file.write_all(bytes); !w) return w;
    // Forced to disk before the rename: after a power loss the target holds
    // the old content or the new, never an empty file.
    if (auto s = part->file.sync(); !s) return s;
    if (auto c = part->file.close(); !c) return c;
    if (::rename(part->path.c_str(), target.c_str()) != 0) return IoError::last();
    return Unit{};
  };
  if (auto s = put(); !s) {
    part->file = File();
    ::unlink(part->path.c_str());
    return s;
  }
  sync_folder(folder_of(target));
  return Unit{};
}

Status<IoError> replace(const fs::path& target, std::string_view text, bool private_file) {
  return replace(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                 private_file);
}

Status<IoError> place_new(const fs::path& temp, const fs::path& target) {
  if (::link(temp.c_str(), target.c_str()) == 0) {
    sync_folder(folder_of(target));
    return Unit{};
  }
  if (errno == EEXIST) return IoError::from_errno(EEXIST);
  // No hard links here: move the finished file into place without replacing,
  // so no reader meets a half-copied document; copy only where that is not
  // offered either.
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    sync_folder(folder_of(target));
    return Unit{};
  }
  if (errno == EEXIST) return IoError::from_errno(EEXIST);
  if (auto s = copy_new(temp, target); !s) return s;
  sync_folder(folder_of(target));
  return Unit{};
}

}  // namespace veltrix::state::atomic
