/*
 * Sets up the program's log at start, passes messages to it, and handles the record of an internal
 * failure found in the log folder. Start-up yields that record, dismiss_internal_error removes it,
 * and write_problem_report gathers the folder for a report. Without a home directory start-up goes
 * on with no log, while dismissing and reporting throw.
 */
#include "veltrix/session/problem.hpp"

#include "veltrix/core/log.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/state/applog/install.hpp"
#include "veltrix/state/applog/report.hpp"
#include "veltrix/rdm/wire/exchange.hpp"
#include "veltrix/session/error.hpp"

namespace veltrix::session {

namespace applog = state::applog;

namespace {
constexpr std::string_view kProgram = "app";

std::filesystem::path log_folder() {
  auto dir = applog::default_dir();
  if (!dir) throw Error::failed("no home directory to keep the log in");
  return *dir;
}
}  // namespace

std::optional<applog::Panic> start_app_log(std::string_view os) {
  auto dir = applog::default_dir();
  if (!dir) return std::nullopt;
  return start_app_log_in(*dir, os);
}

std::optional<applog::Panic> start_app_log_in(const std::filesystem::path& dir, std::string_view os) {
  // Installed before the search, so the warning below about an unreadable record goes to the log
  // just set up.
  applog::install(dir, kProgram, os);
  auto found = applog::find_panic(dir, kProgram);
  // Kept for the problem report, which gathers the folder as it is.
  if (found.unreadable)
    core::log::warn("app", "could not read the record of the last internal failure: " + *found.unreadable);
  return std::move(found.panic);
}

void log_line(LogLevel level, std::string_view message) {
  // Whatever is neither Error nor Warn is written as Info.
  const auto to = level == LogLevel::Error  ? core::log::Level::Error
                  : level == LogLevel::Warn ? core::log::Level::Warn
                                            : core::log::Level::Info;
  core::log::write(to, "app", message);
}

void dismiss_internal_error() {
  if (auto removed = applog::dismiss_panic(log_folder(), kProgram); !removed)
    throw Error::failed(removed.error().message());
}

std::string write_problem_report(const std::string& dest_dir, std::string_view os,
                                 const std::optional<std::string>& last_error, const WireLog* wire) {
  applog::ReportDetails details{applog::About::this_program(kProgram), last_error, std::nullopt};
  // The report works on a copy of the tape; with no wire log it carries none.
  if (wire) details.tape = wire->tape().copy();
  // An empty os leaves what this_program filled in.
  if (!os.empty()) details.about.os = std::string(os);
  const auto folder = log_folder();
  auto written = applog::write_report(folder, dest_dir, details, rdm::wire::unix_ms());
  if (!written) throw Error::failed(dest_dir + ": " + written.error().message());
  const std::string path = core::utf8::to_valid(written->native());
  core::log::info("veltrix::session::problem", "wrote a problem report at " + path);
  return path;
}

}  // namespace veltrix::session
