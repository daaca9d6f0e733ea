#pragma once
// The application's log: started once at launch (program "app"), its own
// lines (target "app"), the record of the previous run's internal failure,
// and the problem report a technician sends to the maker.
//
//   if (auto earlier = start_app_log("Ubuntu 24.04")) offer_to_report(*earlier);
//   log_line(LogLevel::Warn, "widget reconnected");
//   auto zip = write_problem_report("/home/me/Desktop", "Ubuntu 24.04", last_error, line->wire_log().get());

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "veltrix/state/applog/panic.hpp"
#include "veltrix/session/wire_log.hpp"

namespace veltrix::session {

// The levels of the application's own lines, carried as 1, 2 and 3.
enum class LogLevel : std::uint8_t { Info = 1, Warn = 2, Error = 3 };

// Starts the log in its folder (VELTRIX_LOG_DIR, else "logs" in the data
// folder) and gives the previous run's failure record, kept until dismissed.
// Without a folder nothing starts and nothing is given.
std::optional<state::applog::Panic> start_app_log(std::string_view os);
std::optional<state::applog::Panic> start_app_log_in(const std::filesystem::path& dir,
                                                          std::string_view os);
// Dropped without a trace before the log has started.
void log_line(LogLevel level, std::string_view message);
// Removes the failure record (one already gone counts as removed). Failed
// "no home directory to keep the log in" without a log folder.
void dismiss_internal_error();
// The report zip written into `dest_dir`: the logs, the failure record, the
// last error and, with `wire`, every exchange its tape holds and the dropped
// count. Its path; Failed "{dest_dir}: {error}".
std::string write_problem_report(const std::string& dest_dir, std::string_view os,
                                 const std::optional<std::string>& last_error, const WireLog* wire);

}  // namespace veltrix::session
