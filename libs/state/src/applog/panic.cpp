#include "veltrix/state/applog/panic.hpp"

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::state::applog {
namespace fs = std::filesystem;

const json::Codec& json_codec(const Panic*) {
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
  std::ifstream in(panic_file(folder, program), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  auto record = json::read<Panic>(text.str());
  if (!record) return std::nullopt;
  return std::move(record).value();
}

Status<IoError> dismiss_panic(const fs::path& folder, std::string_view program) {
  if (::unlink(panic_file(folder, program).c_str()) != 0 && errno != ENOENT) return IoError::last();
  return Unit{};
}

}  // namespace veltrix::state::applog
