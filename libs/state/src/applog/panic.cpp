/*
 * Describes the panic record as JSON, and finds, reads and removes it in the log folder.
 * `find_panic` tells three outcomes apart: no record, a readable one, or one that is there but
 * cannot be read, with the reason as text. Reading leaves the file in place; `dismiss_panic`
 * deletes it.
 */
#include "veltrix/state/applog/panic.hpp"

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "veltrix/core/utf8.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/state/files/plain_file.hpp"

namespace veltrix::state::applog {
namespace fs = std::filesystem;

const json::Codec& json_codec(const Panic*) {
  // Built on the first call and kept. `write_panic_in_place` spells the same keys by hand, so a
  // renamed or added field must be changed there too.
  static const auto record =
      json::Record<Panic>("Panic", "The record of a program's last internal failure.")
          .field("at_unix_ms", &Panic::at_unix_ms, "When the failure happened, Unix milliseconds.")
          .field("program", &Panic::program, "The program's name.")
          .field("version", &Panic::version, "The program's version.")
          .field("thread", &Panic::thread, "The failing thread's name, \"unnamed\" without one.")
          .field("message", &Panic::message, "The failure's message, cleaned of secrets.")
          .field("location", &Panic::location,
                 "Source file, line and column of the failure; null when unknown.");
  return record;
}

fs::path panic_file(const fs::path& folder, std::string_view program) {
  return folder / (std::string(program) + "-panic.json");
}

std::optional<Panic> last_panic(const fs::path& folder, std::string_view program) {
  // The reason a record could not be read is lost here; `find_panic` keeps it.
  return find_panic(folder, program).panic;
}

PanicFound find_panic(const fs::path& folder, std::string_view program) {
  // A record is a few hundred bytes; a cap keeps a damaged one from filling memory.
  constexpr std::uint64_t kPanicCap = 1024 * 1024;
  const fs::path path = panic_file(folder, program);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec)) && !ec) return {};
  const std::string shown = core::utf8::to_valid(path.native());
  auto text = files::read_capped(path, kPanicCap);
  if (!text) {
    // The file may vanish after the check above, and an error from that check leads here as well;
    // ENOENT still means "no record".
    if (text.error().code() == ENOENT) return {};
    return {std::nullopt, shown + ": " + text.error().message()};
  }
  auto record = json::read<Panic>(*text);
  if (!record) return {std::nullopt, shown + ": " + record.error().message()};
  return {std::move(record).value(), std::nullopt};
}

Status<IoError> dismiss_panic(const fs::path& folder, std::string_view program) {
  // A record already gone counts as success, so dismissing twice is harmless.
  if (::unlink(panic_file(folder, program).c_str()) != 0 && errno != ENOENT) return IoError::last();
  return Unit{};
}

}  // namespace veltrix::state::applog
