/*
 * Writes a failure's log line and JSON record from fixed static arrays, using `snprintf` and
 * system calls. `prepare_panic_in_place` has to succeed first, otherwise `write_panic_in_place`
 * returns without writing. The hook obtains the thread's name from `thread_name_in_place` and
 * passes it on to the writer. Log line and record are composed one after the other in the same
 * buffer, so the first must reach its file before the second is begun.
 */
#include "applog/panic_in_place.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "veltrix/core/civil_time.hpp"

namespace veltrix::state::applog::detail {
namespace {

constexpr std::size_t kPlacePath = 4096;
constexpr std::size_t kPlaceBuffer = 16384;

// Made at install, never freed.
bool g_place_prepared = false;
char g_place_folder[kPlacePath];
char g_place_record[kPlacePath];
char g_place_part[kPlacePath];
char g_place_log[kPlacePath];
char g_place_program[128];
char g_place_version[64];
char g_place_buffer[kPlaceBuffer];

// Refuses text that does not fit instead of cutting it, since a cut path would name another file.
// The terminator needs a byte: a size of 128 takes 127 characters.
bool copy_into_place(char* to, std::size_t size, std::string_view from) {
  if (from.size() >= size) return false;
  std::memcpy(to, from.data(), from.size());
  to[from.size()] = '\0';
  return true;
}

// Appends to the buffer at `at`, cutting at its end.
struct InPlaceWriter {
  std::size_t at = 0;
  void put(char c) {
    // `at` stops at 16383; what comes after that is dropped.
    if (at + 1 < kPlaceBuffer) g_place_buffer[at++] = c;
  }
  void put(const char* text) {
    for (; *text != '\0'; ++text) put(*text);
  }
  // A JSON string's contents: quotes, backslashes and control characters escaped.
  void quoted(const char* text) {
    put('"');
    for (; *text != '\0'; ++text) {
      // Unsigned, because where `char` is signed a UTF-8 byte from 0x80 up would be negative and
      // pass for a control character below.
      const auto c = static_cast<unsigned char>(*text);
      if (c == '"' || c == '\\') {
        put('\\');
        put(static_cast<char>(c));
      } else if (c < 0x20) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
        put(escaped);
      } else {
        put(static_cast<char>(c));
      }
    }
    put('"');
  }
  // A log line's message: every line feed followed by four spaces.
  void indented(const char* text) {
    for (; *text != '\0'; ++text) {
      put(*text);
      if (*text == '\n') put("    ");
    }
  }
};

// Continues after a short write and retries one interrupted by a signal; false means that part of
// the buffer may already be in the file.
bool write_place_buffer(int fd, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t w = ::write(fd, g_place_buffer + done, size - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace

// One text that is too long leaves `g_place_prepared` false, which turns off the log line as well
// as the record.
void prepare_panic_in_place(const std::filesystem::path& folder, std::string_view program,
                            std::string_view version) {
  const std::string base = folder.native();
  const std::string name(program);
  // The part is named as every part of this process is, so a start after a
  // cut here sweeps it; its number is one the process-wide counter never reaches.
  g_place_prepared = copy_into_place(g_place_folder, kPlacePath, base) &&
               copy_into_place(g_place_record, kPlacePath, (folder / (name + "-panic.json")).native()) &&
               copy_into_place(g_place_part, kPlacePath,
                       (folder / (".veltrix-" + std::to_string(::getpid()) + "-9999999999.part")).native()) &&
               copy_into_place(g_place_log, kPlacePath, (folder / (name + ".log")).native()) && copy_into_place(g_place_program, 128, program) &&
               copy_into_place(g_place_version, 64, version);
}

void thread_name_in_place(char (&name)[32]) noexcept {
  std::memset(name, 0, sizeof name);
  if (::pthread_getname_np(::pthread_self(), name, sizeof name) != 0) {
    std::strcpy(name, "unnamed");
    return;
  }
  // On Linux the main thread's id equals the process id. This comes before the comparison with the
  // process's name, which the main thread usually carries and which would make it "unnamed".
  if (::syscall(SYS_gettid) == ::getpid()) {
    std::strcpy(name, "main");
    return;
  }
  // A thread nobody named carries the process's own name.
  char process[32] = {};
  // If this cannot be opened, `process` stays empty and a named thread keeps its name. The read
  // leaves the last byte zero, and the line feed the kernel adds is removed so that the comparison
  // can match.
  const int fd = ::open("/proc/self/comm", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    const ssize_t n = ::read(fd, process, sizeof process - 1);
    ::close(fd);
    if (n > 0 && process[n - 1] == '\n') process[n - 1] = '\0';
  }
  if (name[0] == '\0' || std::strcmp(name, process) == 0) std::strcpy(name, "unnamed");
}

void write_panic_in_place(std::uint64_t now_unix_ms, const char* thread, const char* message,
                          const char* location) noexcept {
  if (!g_place_prepared) return;
  ::mkdir(g_place_folder, 0777);

  // The log line, as the log writes it.
  const core::UtcTime t = core::utc_from_unix_ms(now_unix_ms);
  // Starts at 0 in the shared buffer; it is written out before `record` below starts there again.
  InPlaceWriter line;
  char time[48];
  std::snprintf(time, sizeof time, "%04lld-%02u-%02uT%02u:%02u:%02u.%03uZ ", static_cast<long long>(t.date.year),
                t.date.month, t.date.day, t.hour, t.minute, t.second, t.millisecond);
  line.put(time);
  // Has to stay in step with what `FileLog::format` makes of level Error and target
  // "veltrix::panic".
  line.put("ERROR veltrix::panic: panic on thread '");
  line.put(thread);
  line.put("' at ");
  line.put(location != nullptr ? location : "an unknown place");
  line.put(": ");
  line.indented(message);
  line.put('\n');
  // Uses a descriptor of its own, so neither `FileLog`'s lock nor its state is touched; O_APPEND
  // places the line at the end even while the log has the file open. If the open fails, the record
  // is still attempted.
  if (const int fd = ::open(g_place_log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666); fd >= 0) {
    (void)write_place_buffer(fd, line.at);
    ::close(fd);
  }

  // The record, whole under its name or not at all.
  InPlaceWriter record;
  char number[24];
  std::snprintf(number, sizeof number, "%llu", static_cast<unsigned long long>(now_unix_ms));
  // The keys must be those `json_codec` in panic.cpp declares, as `find_panic` reads this file
  // through it.
  record.put("{\n  \"at_unix_ms\": ");
  record.put(number);
  record.put(",\n  \"program\": ");
  record.quoted(g_place_program);
  record.put(",\n  \"version\": ");
  record.quoted(g_place_version);
  record.put(",\n  \"thread\": ");
  record.quoted(thread);
  record.put(",\n  \"message\": ");
  record.quoted(message);
  record.put(",\n  \"location\": ");
  if (location != nullptr)
    record.quoted(location);
  else
    record.put("null");
  record.put("\n}\n");
  const int fd = ::open(g_place_part, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return;
  // The data is synced before the rename, so the final name does not come to stand for content
  // that never reached the disk.
  const bool written = write_place_buffer(fd, record.at) && ::fsync(fd) == 0;
  ::close(fd);
  // On a failure the part is removed and an earlier record stays as it was.
  if (!written || ::rename(g_place_part, g_place_record) != 0) ::unlink(g_place_part);
}

}  // namespace veltrix::state::applog::detail
