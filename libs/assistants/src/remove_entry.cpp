/*
 * Takes one named entry out of a section of a JSON config file and replaces the file in a single
 * step. The file is read, checked as UTF-8, parsed and edited in memory; only if the entry was
 * really there is the new text written to a temporary file and renamed into place. A missing file,
 * section or entry is a success that leaves the disk untouched. Failures name the path the caller
 * gave.
 */
#include "veltrix/assistants/remove_entry.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "veltrix/assistants/json_document.hpp"
#include "veltrix/assistants/server.hpp"
#include "veltrix/core/io_error.hpp"
#include "veltrix/core/utf8.hpp"

namespace veltrix::assistants {

namespace fs = std::filesystem;

namespace {

// The whole file, or the errno of the failure.
Result<std::string, int> read_all(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return err(errno);
  std::string text;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // close may change errno, so the read's error is saved first.
      const int e = errno;
      ::close(fd);
      return err(e);
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

// Writes the text to a fresh temporary file and renames it over `target`;
// the errno of the first failure.
int write_over(const fs::path& target, const fs::path& temp, std::string_view text, mode_t mode) {
  // O_EXCL insists on a new file, and mode 0600 keeps the contents private until the final mode is
  // set.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int failure = 0;
  std::size_t done = 0;
  while (failure == 0 && done < text.size()) {
    // A write may take only part of the text, so the loop carries on from the bytes already done.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failure = errno;
    else if (n == 0) failure = EIO;
    else done += static_cast<std::size_t>(n);
  }
  // The data is flushed before the rename, so that the target's name is not moved to contents that
  // have yet to reach the disk.
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  if (failure == 0 && ::fchmod(fd, mode) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && ::rename(temp.c_str(), target.c_str()) != 0) failure = errno;
  if (failure != 0) ::unlink(temp.c_str());
  return failure;
}

}  // namespace

veltrix::Status<Error> remove_entry(const fs::path& file, std::string_view section, std::string_view name) {
  const std::string shown = path_text(file);
  auto text = read_all(file);
  if (!text) {
    if (text.error() == ENOENT) return Unit{};
    return Error::io(shown, core::io_message(text.error()));
  }
  if (!core::utf8::is_valid(*text))
    return Error::io(shown, "stream did not contain valid UTF-8");
  auto doc = Json::parse(*text);
  if (!doc) return Error::not_json(shown, doc.error().message());
  Json* s = doc->member(section);
  if (s == nullptr || !s->remove(name)) return Unit{};
  const std::string out = doc->pretty() + "\n";

  std::error_code ec;
  // Links are resolved first because rename would replace a symbolic link itself rather than the
  // file it points to.
  const fs::path resolved = fs::canonical(file, ec);
  if (ec) return Error::io(shown, core::io_message(ec.value()));
  struct stat st {};
  if (::stat(resolved.c_str(), &st) != 0) return Error::io(shown, core::io_message(errno));
  fs::path temp = resolved;
  // mcp.json becomes mcp.json.veltrix-tmp in the same folder, as rename cannot cross file systems.
  temp.replace_extension("json.veltrix-tmp");
  // A temporary file left by an interrupted run would make the exclusive open fail, so it is
  // removed beforehand.
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
    return Error::io(shown, core::io_message(errno));
  // The permission bits of the old file carry over, so 0640 stays 0640.
  if (const int e = write_over(resolved, temp, out, st.st_mode & 07777); e != 0)
    return Error::io(shown, core::io_message(e));
  return Unit{};
}

}  // namespace veltrix::assistants
