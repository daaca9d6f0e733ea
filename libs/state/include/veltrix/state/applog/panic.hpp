#pragma once
// state::applog::Panic: the record of a program's last internal failure,
// "{program}-panic.json" in the log folder, written by the failure hook that
// `install` sets up and read back at the next start.
//
//   if (auto p = last_panic(dir, "app")) tell_user(*p);   // then dismiss_panic(dir, "app")

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::state::applog {

struct Panic {
  std::uint64_t at_unix_ms = 0;
  std::string program;
  std::string version;
  std::string thread;   // "unnamed" when the thread had no name
  std::string message;  // cleaned by redact
  std::optional<std::string> location;  // "file:line:column"
  friend bool operator==(const Panic&, const Panic&) = default;
};

// JSON: the six members in this order, `location` written as null when
// absent; read also as an array of the six values.
const json::Codec& json_codec(const Panic*);

// "{program}-panic.json" in `folder`.
std::filesystem::path panic_file(const std::filesystem::path& folder, std::string_view program);

// The record, or none when it is missing, unreadable or not a valid record.
std::optional<Panic> last_panic(const std::filesystem::path& folder, std::string_view program);

// The record as found: none and no reason when there is no file; none and
// why ("{path}: {reason}") when something is there that does not read as a
// record (cut short, of another form, over 1 MiB, a folder in its place).
// Read as a plain file only. Nothing is changed on disk.
struct PanicFound {
  std::optional<Panic> panic;
  std::optional<std::string> unreadable;
};
PanicFound find_panic(const std::filesystem::path& folder, std::string_view program);

// Removes the record; one already gone counts as success.
Status<IoError> dismiss_panic(const std::filesystem::path& folder, std::string_view program);

}  // namespace veltrix::state::applog
