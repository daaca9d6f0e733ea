/*
 * Publishes how to reach a running server, with its secrets, as a JSON file, and removes that file
 * once the process it names has gone. The writer fills a temporary file beside the target and
 * renames it into place, so a reader finds either the old record or the whole new one. The cleaner
 * reads it back through the same codec and goes by the pid.
 */
#include "veltrix/mcp/line/running_server.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/state/files/data_dir.hpp"
#include "veltrix/state/running/interrupted.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::mcp::line {

const json::Codec& json_codec(const RunningServer*) {
  static const auto record =
      json::Record<RunningServer>("RunningServer",
                                  "The desktop application's assistant server, for the standalone "
                                  "server to forward its live tools to.")
          .field("url", &RunningServer::url, "Scheme, host and port the server listens on.")
          .field("pid", &RunningServer::pid, "The process running the server.")
          .field("token", &RunningServer::token,
                 "The bearer password of the forwarded-line routes.")
          .field("proof", &RunningServer::proof,
                 "The value of the header x-veltrix-proof on the server's answers.");
  return record;
}

std::optional<std::filesystem::path> server_file_path() {
  // A variable set to nothing counts as unset.
  if (const char* set = std::getenv("VELTRIX_SERVER_FILE"); set && *set) {
    return std::filesystem::path(set);
  }
  if (auto dir = state::files::data_dir()) return *dir / "mcp-server.json";
  return std::nullopt;
}

Status<IoError> write_server_file(const std::filesystem::path& path, const std::string& url,
                                  const std::string& token, const std::string& proof) {
  if (path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return IoError::from_errno(ec.value());
  }
  const RunningServer record{url, static_cast<std::uint32_t>(::getpid()), token, proof};
  const std::string text = json::write_pretty(record) + "\n";

  auto part = path;
  // "mcp-server.json" gives "mcp-server.json.part" in the same directory, so the rename stays
  // within one file system.
  part.replace_extension("json.part");
  std::error_code ignored;
  // A leftover from a broken-off write would make O_EXCL fail; an error here is ignored because
  // the open then reports it.
  std::filesystem::remove(part, ignored);

  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return IoError::last();
  state::atomic::File file(fd);
  // 0600 whatever the umask: another user must never read the token.
  if (::fchmod(fd, 0600) != 0) return IoError::last();
  if (auto s = file.write_all(text); !s) return s;
  // Synced before the rename, so that the final name does not come to stand for contents not yet
  // on disk.
  if (auto s = file.sync(); !s) return s;
  if (auto s = file.close(); !s) return s;
  if (::rename(part.c_str(), path.c_str()) != 0) return IoError::last();
  return Unit{};
}

// Text that is valid UTF-8 but not a record is removed too; a file that cannot be read stays.
bool clear_stale_server_file(const std::filesystem::path& path) {
  auto text = state::atomic::read_file(path);
  if (!text || !core::utf8::is_valid(*text)) return false;
  if (auto record = json::read<RunningServer>(*text)) {
    const auto pid = static_cast<std::int32_t>(record->pid);
    // A larger pid would turn negative in the cast, 4294967295 becoming -1, so it counts as gone.
    if (record->pid <= 0x7FFFFFFF &&
        (pid == ::getpid() || state::running::process_alive(pid))) {
      return false;
    }
  }
  std::error_code ec;
  return std::filesystem::remove(path, ec) && !ec;
}

}  // namespace veltrix::mcp::line
