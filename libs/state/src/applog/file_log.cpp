/*
 * Turns log records into UTC-stamped text lines, cleans their messages through `redact` and
 * appends them to one file per program that is rotated by size. `log` filters, formats and
 * appends; the failure code in install.cpp calls `format` and `append` directly. `append` holds
 * `lock_` over the size check, the rotation, the opening and the write, so one thread's line is
 * not mixed with another's. A folder, open or write error drops the line without telling the
 * caller.
 */
#include "veltrix/state/applog/file_log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "veltrix/core/civil_time.hpp"
#include "veltrix/state/applog/redact.hpp"
#include "veltrix/rdm/wire/exchange.hpp"

namespace veltrix::state::applog {
namespace fs = std::filesystem;
using core::log::Level;

FileLog::FileLog(fs::path folder, std::string program)
    : folder_(std::move(folder)), program_(std::move(program)) {}

FileLog::~FileLog() {
  if (fd_ >= 0) ::close(fd_);
}

fs::path FileLog::current_file() const { return folder_ / (program_ + ".log"); }

bool FileLog::enabled(Level level, std::string_view target) const {
  const bool own = target == "app" || target.starts_with("veltrix");
  // The program's own targets pass up to Info, others only up to Warn, so a library's Info line is
  // dropped.
  return level != Level::Off && level <= (own ? Level::Info : Level::Warn);
}

void FileLog::log(Level level, std::string_view target, std::string_view message) {
  if (!enabled(level, target)) return;
  append(format(rdm::wire::unix_ms(), level, target, message), true);
}

// Lines are not buffered here; taking the lock just waits for an `append` under way to end.
void FileLog::flush() { std::lock_guard guard(lock_); }

std::string FileLog::format(std::uint64_t unix_ms, Level level, std::string_view target,
                            std::string_view message) {
  const core::UtcTime t = core::utc_from_unix_ms(unix_ms);
  char time[48];
  const int n = std::snprintf(time, sizeof time, "%04lld-%02u-%02uT%02u:%02u:%02u.%03uZ ",
                              static_cast<long long>(t.date.year), t.date.month, t.date.day,
                              t.hour, t.minute, t.second, t.millisecond);
  std::string line(time, static_cast<std::size_t>(n));
  std::string level_name(core::log::name(level));
  level_name.resize(5, ' ');
  line += level_name;
  line += ' ';
  line += target;
  line += ": ";
  // Continuation lines are indented, so text in the first column marks a new record.
  for (char c : redact(message)) {
    line += c;
    if (c == '\n') line += "    ";
  }
  line += '\n';
  return line;
}

// The caller holds `lock_`. The oldest file goes first and each rename fills the name just
// vacated; another order would overwrite a newer file.
void FileLog::rotate_locked() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  const fs::path first = folder_ / (program_ + ".1.log");
  const fs::path second = folder_ / (program_ + ".2.log");
  ::unlink(second.c_str());
  ::rename(first.c_str(), second.c_str());
  ::rename(current_file().c_str(), first.c_str());
}

// With `wait` false a busy lock drops the line instead of blocking, as the terminate hook asks.
void FileLog::append(std::string_view line, bool wait) {
  std::unique_lock guard(lock_, std::defer_lock);
  if (wait)
    guard.lock();
  else if (!guard.try_lock())
    return;

  const fs::path current = current_file();
  struct stat st {};
  // Before the first open the size is taken by path, so a file left by an earlier run counts too.
  const bool sized = fd_ >= 0 ? ::fstat(fd_, &st) == 0 : ::stat(current.c_str(), &st) == 0;
  if (sized && static_cast<std::uint64_t>(st.st_size) >= kRotateAt) rotate_locked();

  if (fd_ < 0) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) return;
    fd_ = ::open(current.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return;
  }
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t w = ::write(fd_, line.data() + done, line.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    done += static_cast<std::size_t>(w);
  }
}

}  // namespace veltrix::state::applog
