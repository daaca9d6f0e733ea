#include "veltrix/state/applog/install.hpp"

#include <execinfo.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <new>
#include <fstream>
#include <mutex>

#include "applog/panic_in_place.hpp"
#include "veltrix/core/failure.hpp"
#include "veltrix/core/log.hpp"
#include "veltrix/state/applog/file_log.hpp"
#include "veltrix/state/applog/panic.hpp"
#include "veltrix/state/applog/redact.hpp"
#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/state/files/data_dir.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/rdm/wire/exchange.hpp"

namespace veltrix::state::applog {
namespace fs = std::filesystem;

namespace {

// Set once by install, never destroyed.
FileLog* g_log = nullptr;
std::terminate_handler g_previous = nullptr;
std::atomic<bool> g_in_hook{false};
thread_local bool t_in_hook = false;

// How long a failure that comes while another thread's is being handled
// waits for that one to end the process before it ends it itself: the
// first lets the lines' held output go and writes its record, a matter of
// moments, unless it is stuck.
constexpr int kWaitForTheFirstRounds = 300;  // of 100 ms

std::string thread_name() {
  char name[32] = {};
  if (pthread_getname_np(pthread_self(), name, sizeof name) != 0) return "unnamed";
  if (::syscall(SYS_gettid) == ::getpid()) return "main";
  // A thread nobody named carries the process's own name.
  std::ifstream comm("/proc/self/comm");
  std::string process;
  if (std::getline(comm, process) && process == name) return "unnamed";
  return name[0] != '\0' ? std::string(name) : "unnamed";
}

std::string backtrace_text() {
  void* frames[64];
  const int n = ::backtrace(frames, 64);
  char** symbols = ::backtrace_symbols(frames, n);
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (i > 0) out += '\n';
    out += std::to_string(i) + ": " + (symbols != nullptr ? symbols[i] : "?");
  }
  std::free(symbols);
  return out;
}

// Whether the exception being handled is memory that ran out.
bool out_of_memory() noexcept {
  const std::exception_ptr current = std::current_exception();
  if (!current) return false;
  try {
    std::rethrow_exception(current);
  } catch (const std::bad_alloc&) {
    return true;
  } catch (...) {
  }
  return false;
}

// The record and line with what was made at install, allocating nothing.
void record_in_place(std::uint64_t now, const char* message) noexcept {
  char thread[32];
  detail::thread_name_in_place(thread);
  const core::FailureText failure = core::current_failure_text();
  detail::write_panic_in_place(now, thread, failure.message != nullptr ? failure.message : message, failure.location);
}

// The record and line of a failure with memory to spare; throws when memory runs out meanwhile.
void record_failure_here(std::uint64_t now) {
  std::string message = "a panic with no message";
  std::optional<std::string> location;
  if (auto failure = core::current_failure()) {
    message = failure->message;
    location = failure->location;
  } else if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      message = e.what();
    } catch (...) {
    }
  }
  const std::string thread = thread_name();

  g_log->append(FileLog::format(now, core::log::Level::Error, "veltrix::panic",
                                "panic on thread '" + thread + "' at " +
                                    location.value_or("an unknown place") + ": " + message +
                                    "\n" + backtrace_text()),
                false);

  const Panic record{now, g_log->program(), std::string(program_version()), thread, redact(message), location};
  std::error_code ec;
  fs::create_directories(g_log->folder(), ec);
  (void)state::atomic::replace(panic_file(g_log->folder(), g_log->program()), json::write_pretty(record));
}

void on_terminate() {
  if (t_in_hook) std::abort();  // a failure inside the hook itself
  t_in_hook = true;
  if (g_in_hook.exchange(true)) {
    // Another thread's failure came first: memory running out fails several
    // threads at once. That one lets the output go and ends the process;
    // ending it here, by a signal, would cut its release short and leave
    // no record.
    for (int round = 0; round < kWaitForTheFirstRounds; ++round) {
      timespec pause{0, 100'000'000};
      ::nanosleep(&pause, nullptr);
    }
    std::abort();
  }
  // The lines' held output goes out first, whatever the record then manages.
  core::run_last_releases();
  const std::uint64_t now = rdm::wire::unix_ms();
  if (out_of_memory()) {
    // Nothing more is asked of the allocator, and the end is an exit, not
    // a signal: the output is out, and a core of the whole address space
    // would tell nothing the record does not.
    record_in_place(now, kOutOfMemoryMessage);
    std::_Exit(kOutOfMemoryStatus);
  }
  try {
    record_failure_here(now);
  } catch (...) {
    // Memory ran out while the record was made: its message may hold what
    // is cleaned away only with memory, so the record says so instead.
    record_in_place(now, "a panic whose message could not be kept: memory ran out while it was recorded");
  }
  if (g_previous != nullptr) g_previous();
  std::abort();
}

}  // namespace

bool record_failure(std::string_view message, const std::optional<std::string>& location) {
  if (g_log == nullptr) return false;
  const std::uint64_t now = rdm::wire::unix_ms();
  const std::string thread = thread_name();
  g_log->append(FileLog::format(now, core::log::Level::Error, "veltrix::panic",
                                "internal failure on thread '" + thread + "' at " +
                                    location.value_or("an unknown place") + ": " + std::string(message)),
                true);
  const Panic record{now, g_log->program(), std::string(program_version()), thread, redact(message), location};
  std::error_code ec;
  fs::create_directories(g_log->folder(), ec);
  return state::atomic::replace(panic_file(g_log->folder(), g_log->program()), json::write_pretty(record)).ok();
}

About About::this_program(std::string_view program) {
#if defined(__x86_64__)
  constexpr std::string_view kArch = "x86_64";
#elif defined(__aarch64__)
  constexpr std::string_view kArch = "aarch64";
#else
  constexpr std::string_view kArch = "unknown";
#endif
  return About{std::string(program), std::string(program_version()), "linux " + std::string(kArch)};
}

std::optional<fs::path> default_dir() {
  const char* dir = std::getenv("VELTRIX_LOG_DIR");
  if (dir != nullptr && dir[0] != '\0') return fs::path(dir);
  if (auto data = state::files::data_dir()) return *data / "logs";
  return std::nullopt;
}

void install(const fs::path& folder, std::string_view program, std::string_view os) {
  static std::once_flag installed;
  std::call_once(installed, [&] {
    auto* log = new FileLog(folder, std::string(program));  // lives until the process ends
    if (!core::log::set_logger(*log)) {
      delete log;
      return;
    }
    g_log = log;
    core::log::set_max_level(core::log::Level::Info);
    detail::prepare_panic_in_place(folder, program, program_version());
    g_previous = std::set_terminate(&on_terminate);
    core::log::info("veltrix", std::string(program) + " " + std::string(program_version()) + " started on " +
                                   std::string(os));
  });
}

}  // namespace veltrix::state::applog
