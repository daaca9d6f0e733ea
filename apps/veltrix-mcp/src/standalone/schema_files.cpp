/*
 * Writes the table of schema entries to a folder, one JSON file per entry, and checks such a
 * folder against what the table renders now. Both walk the table in its own order and build paths
 * the same way. Writing stops at the first failure, while checking gathers the problems of the
 * whole table first.
 */
#include "veltrix/mcp/standalone/schema_files.hpp"

#include <ostream>
#include <system_error>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/mcp/schema/entry.hpp"

namespace veltrix::mcp::standalone {

namespace fs = std::filesystem;

namespace {

// The folder as given, joined with the file's name without doubling a separator.
fs::path file_of(const fs::path& dir, std::string_view name) {
  return dir / (std::string(name) + ".json");
}

std::string shown_path(const fs::path& p) { return core::utf8::to_valid(p.native()); }

}  // namespace

Status<ProgramError> write_schemas(const fs::path& dir, std::ostream& out) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return ProgramError{"creating " + shown_path(dir), {core::io_message(ec.value())}};
  for (const auto& entry : schema::entries()) {
    const fs::path path = file_of(dir, entry.name);
    // Files replaced before a failure stay as written, so a failed run can leave the folder partly
    // new.
    if (auto written = state::atomic::replace(path, entry.render()); !written) {
      return ProgramError{"writing " + shown_path(path), {written.error().message()}};
    }
    out << "wrote " << shown_path(path) << "\n";
  }
  return Unit{};
}

Status<ProgramError> check_schemas(const fs::path& dir, std::ostream& out) {
  std::string problems;
  for (const auto& entry : schema::entries()) {
    const fs::path path = file_of(dir, entry.name);
    auto text = state::atomic::read_file(path);
    // A file that cannot be read or is not valid UTF-8 counts as missing too.
    if (!text || !core::utf8::is_valid(*text)) {
      problems += shown_path(path) + " is missing\n";
    } else if (*text != entry.render()) {
      problems += shown_path(path) + " is out of date\n";
    }
  }
  if (!problems.empty()) {
    return ProgramError{problems + "run `task schema` and commit the result", {}};
  }
  out << shown_path(dir) << ": " << schema::entries().size() << " schemas current\n";
  return Unit{};
}

}  // namespace veltrix::mcp::standalone
