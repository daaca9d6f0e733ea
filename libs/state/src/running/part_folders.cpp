/*
 * Records which folders this process makes part files in, so that a later process can clean them
 * up if this one dies. list_part_folders chooses the listing file and registers append_folder as
 * the hook, which adds each folder it is told of. sweep_listed_folders goes through the listings
 * of this host's dead processes, hands their folders to remove_stale_parts and deletes the
 * listings. The current path and pid are shared through one Listing under its mutex.
 */
#include "veltrix/state/running/part_folders.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <system_error>

#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/state/running/interrupted.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/state/running/stale_parts.hpp"

namespace veltrix::state::running {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kListingEnd = ".parts";

// This process's listing, written by the part-folder hook.
struct Listing {
  std::mutex lock;
  fs::path path;
  pid_t pid = 0;  // whose listing it is: a forked child lists its own
};

Listing& listing() {
  // Left allocated on purpose, so the mutex and path still exist while other statics are
  // destroyed.
  static Listing* const kept = new Listing;  // parts are made as statics go
  return *kept;
}

std::string host_slug() { return slug(hostname().value_or("localhost")); }

void append_folder(const fs::path& folder) {
  Listing& kept = listing();
  std::lock_guard held(kept.lock);
  // Until list_part_folders has set a path there is nowhere to record the folder.
  if (kept.path.empty()) return;
  std::error_code ec;
  fs::create_directories(kept.path.parent_path(), ec);
  const int fd = ::open(kept.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  std::string entry = folder.native();
  // A path cannot contain a null byte, so it can end an entry without any escaping of spaces or
  // line breaks.
  entry.push_back('\0');
  std::size_t done = 0;
  while (done < entry.size()) {
    const ssize_t w = ::write(fd, entry.data() + done, entry.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += static_cast<std::size_t>(w);
  }
  // On disk before the part it lists is made.
  ::fdatasync(fd);
  ::close(fd);
}

// The pid of a listing "{slug}-{pid}.parts" of this host; none for any other name.
std::optional<std::int32_t> listing_pid(std::string_view name, std::string_view host) {
  // For host "lab", "lab-4711.parts" gives 4711. The suffix has no dash of its own, so it lies
  // wholly after the checked dash and the length computed below cannot wrap.
  if (!name.starts_with(host) || name.size() <= host.size() + 1 || name[host.size()] != '-' ||
      !name.ends_with(kListingEnd))
    return std::nullopt;
  const std::string_view digits = name.substr(host.size() + 1, name.size() - host.size() - 1 - kListingEnd.size());
  // Ten digits fit easily in 64 bits; the range check after the loop then refuses values such as
  // 2147483648.
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  std::int64_t pid = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    pid = pid * 10 + (c - '0');
  }
  if (pid <= 0 || pid > 0x7FFFFFFF) return std::nullopt;
  return static_cast<std::int32_t>(pid);
}

// The folders a listing names (a last entry cut short by a kill is left out).
std::vector<fs::path> listed_folders(const fs::path& path) {
  std::vector<fs::path> folders;
  // A symbolic link is refused, and a named pipe cannot block the open; the check below then drops
  // whatever is not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return folders;
  struct stat st {};
  // A plain file of a sane size only: a listing names a few folders.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (1 << 20)) {
    ::close(fd);
    return folders;
  }
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // The file may have shrunk since fstat, so only the bytes really read are searched.
  text.resize(got);
  std::size_t start = 0;
  // The bytes "/a", null, "/b", null, "/c" give /a and /b, since /c has no end mark. Relative
  // paths are dropped because they would resolve against this process's working directory.
  for (std::size_t end = text.find('\0'); end != std::string::npos; end = text.find('\0', start)) {
    fs::path folder(text.substr(start, end - start));
    if (folder.is_absolute()) folders.push_back(std::move(folder));
    start = end + 1;
  }
  return folders;
}

}  // namespace

fs::path part_folders_listing(const fs::path& running_folder) {
  return running_folder / (host_slug() + "-" + std::to_string(::getpid()) + std::string(kListingEnd));
}

void list_part_folders(const fs::path& running_folder) {
  {
    Listing& kept = listing();
    std::lock_guard held(kept.lock);
    // A repeated call in one process keeps the first listing, whatever folder it passes. A forked
    // child inherits the path but has another pid, so it moves on to its own.
    if (!kept.path.empty() && kept.pid == ::getpid()) return;
    kept.path = part_folders_listing(running_folder);
    kept.pid = ::getpid();
  }
  // The lock is released by now, because append_folder takes the same one.
  atomic::tell_part_folders(&append_folder);
}

std::vector<fs::path> sweep_listed_folders(const fs::path& running_folder) {
  std::vector<fs::path> removed;
  const std::string host = host_slug();
  const std::int32_t me = static_cast<std::int32_t>(::getpid());
  std::error_code ec;
  fs::directory_iterator it(running_folder, ec);
  if (ec) return removed;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const auto pid = listing_pid(it->path().filename().native(), host);
    if (!pid || *pid == me || process_alive(*pid)) continue;
    // The folders are cleaned before the listing goes, so a kill in between leaves the listing for
    // the next sweep.
    for (const fs::path& folder : listed_folders(it->path()))
      for (auto& path : remove_stale_parts(folder)) removed.push_back(std::move(path));
    ::unlink(it->path().c_str());
  }
  return removed;
}

}  // namespace veltrix::state::running
