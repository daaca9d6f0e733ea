#pragma once
// Starting a program's application log: `install` registers the one
// FileLog as the process's logger (level info), installs the internal-failure
// hook and writes the start line. The desktop application uses the program
// name "app".
//
//   if (auto dir = state::applog::default_dir()) {
//     state::applog::install(*dir, "app", state::applog::About::this_program("app").os);
//     auto earlier = state::applog::last_panic(*dir, "app");
//   }
//
// The hook (a std::terminate handler: an exception escaping a thread, or
// core::fail) writes an error line "panic on thread '{name}' at {location}:
// {message}" with a backtrace, and the record "{program}-panic.json", then
// hands over to the handler that was installed before. It first runs the
// last releases (core/failure.hpp), so no held output outlives the process.
// When what failed is memory that ran out (std::bad_alloc), the line and
// record are written from what install made, allocating nothing, with the
// message kOutOfMemoryMessage, and the process exits with
// kOutOfMemoryStatus rather than by a signal.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace veltrix::state::applog {

inline constexpr const char* kOutOfMemoryMessage = "memory ran out: the system gave no more (std::bad_alloc)";
inline constexpr int kOutOfMemoryStatus = 71;

// The program version written in the start line, panic records and reports:
// the project's version, set in the build.
std::string_view program_version();

// What a problem report says of the program.
struct About {
  std::string program;
  std::string version;
  std::string os;  // "linux x86_64"

  static About this_program(std::string_view program);
  friend bool operator==(const About&, const About&) = default;
};

// $VELTRIX_LOG_DIR when set and not empty, else "logs" in the data folder;
// none without a data folder (then nothing is logged or reported).
std::optional<std::filesystem::path> default_dir();

// Does its work once per process; later calls return at once. Never fails.
void install(const std::filesystem::path& folder, std::string_view program, std::string_view os);

// Keeps an internal failure the program caught and survived (at an interface
// boundary) as the failure hook would: an error line and the record
// "{program}-panic.json". False, with nothing written, before `install`.
bool record_failure(std::string_view message, const std::optional<std::string>& location = std::nullopt);

}  // namespace veltrix::state::applog
