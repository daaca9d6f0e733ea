#pragma once
// AppLog: the application's way into the engine's one application log (its
// file, rotation and redaction are the engine's). Starting it also answers
// whether an earlier run ended on an internal failure; the application's own
// lines go into it; the recorded failure is forgotten once the user has dealt
// with it; and a problem report is written into a folder the user chose.
//
//   if (auto earlier = AppLog::start()) offer_report(*earlier, panic_time(*earlier));
//   AppLog::info("connected to the simulated bench");
//   QFuture<std::filesystem::path> zip = AppLog::write_report(desktop, last_error, ended);
//
// No state of its own. start runs on the GUI thread, info and error on any
// thread (the engine serialises them); the report is written off it.

#include <QtCore/QFuture>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "veltrix/client/services/wire_log_handles.hpp"
#include "veltrix/state/applog/panic.hpp"

namespace veltrix::client {

class AppLog {
 public:
  // "Linux " with the distribution's PRETTY_NAME and the kernel release, read
  // afresh each time: "Linux Debian GNU/Linux 12 (bookworm), kernel 6.1.0-18-amd64".
  static std::string os();
  // Starts the log and gives the earlier run's failure record, the same on
  // every call until it is dismissed; none without one (or without a log
  // folder). Never fails.
  static std::optional<state::applog::Panic> start();
  // One line at info or error; lost without notice before the log started.
  static void info(std::string_view message);
  static void error(std::string_view message);
  // Forgets the failure record; a failure to do so is ignored (the record
  // is then offered again at the next start).
  static void dismiss_internal_error();
  // The report archive written into `folder` by a background job: the logs,
  // the OS text, the last error and, with `wire`, its exchanges. Its path;
  // the engine's failure as a ClientError.
  static QFuture<std::filesystem::path> write_report(const std::filesystem::path& folder,
                                                     const std::optional<std::string>& last_error,
                                                     const std::optional<EndedWireLog>& wire);
};

// When the recorded failure happened, to the millisecond.
std::chrono::system_clock::time_point panic_time(const state::applog::Panic& panic);

}  // namespace veltrix::client
