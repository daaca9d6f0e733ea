/*
 * Starts the session's log, writes lines to it and has problem reports written in the background.
 * os() describes the system from os-release and uname, for both start() and write_report().
 * Exceptions from starting the log or dismissing an internal error end here, while info() and
 * error() pass theirs on.
 */
#include "veltrix/client/services/app_log.hpp"

#include <sys/utsname.h>

#include <fstream>

#include "veltrix/client/line/serial_executor.hpp"
#include "veltrix/session/problem.hpp"

namespace veltrix::client {

namespace {

// PRETTY_NAME of os-release, its quotes taken off; empty when none is found.
std::string pretty_name() {
  // The second file is read only when the first cannot be opened or gives no name that is not
  // empty.
  for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.starts_with("PRETTY_NAME=")) continue;
      std::string value = line.substr(12);
      // The length test keeps a lone quote from counting as both the opening and the closing one.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
          value.back() == value.front())
        value = value.substr(1, value.size() - 2);
      if (!value.empty()) return value;
    }
  }
  return {};
}

}  // namespace

std::string AppLog::os() {
  std::string text = "Linux";
  if (const std::string name = pretty_name(); !name.empty()) text += " " + name + ",";
  struct utsname names {};
  text += " kernel ";
  text += ::uname(&names) == 0 ? names.release : "unknown";
  return text;
}

// An exception gives nullopt too, so that result does not prove that the log was started.
std::optional<state::applog::Panic> AppLog::start() {
  try {
    return session::start_app_log(os());
  } catch (...) {
    return std::nullopt;
  }
}

void AppLog::info(std::string_view message) {
  session::log_line(session::LogLevel::Info, message);
}

void AppLog::error(std::string_view message) {
  session::log_line(session::LogLevel::Error, message);
}

void AppLog::dismiss_internal_error() {
  try {
    session::dismiss_internal_error();
  } catch (...) {
    // Offered again at the next start.
  }
}

QFuture<std::filesystem::path> AppLog::write_report(const std::filesystem::path& folder,
                                                    const std::optional<std::string>& last_error,
                                                    const std::optional<EndedWireLog>& wire) {
  // The task shares ownership of the wire log, which therefore lives until the report is written,
  // even if the caller lets go of it. The folder and the last error are copied for the same
  // reason.
  std::shared_ptr<session::WireLog> log = wire ? wire->log() : nullptr;
  return in_background<std::filesystem::path>([folder, last_error, log]() -> std::filesystem::path {
    return session::write_problem_report(folder.string(), os(), last_error, log.get());
  });
}

std::chrono::system_clock::time_point panic_time(const state::applog::Panic& panic) {
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(panic.at_unix_ms));
}

}  // namespace veltrix::client
