#pragma once
// The running-server file: while the desktop application's assistant server
// runs over a line, it says where the server listens, which process runs it,
// the token a forwarding client sends as its bearer password and the proof
// the server's answers carry. The standalone server reads it to find the
// application. It is private to the user (0600) and only ever comes into
// being by the rename of a complete temporary file beside it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::mcp::line {

struct RunningServer {
  std::string url;        // "http://host:port", no path
  std::uint32_t pid = 0;  // the process running the server
  std::string token;      // the bearer password of the forwarded-line routes
  std::string proof;      // the value of the answers' "x-veltrix-proof"

  friend bool operator==(const RunningServer&, const RunningServer&) = default;
};

const json::Codec& json_codec(const RunningServer*);

// $VELTRIX_SERVER_FILE when set and not empty; else "mcp-server.json" in the
// bench's data folder; none without a data folder.
std::optional<std::filesystem::path> server_file_path();

// Writes the file for this process, pretty JSON with a final newline, through
// the temporary "<name>.json.part" (created exclusively, mode 0600) renamed
// onto `path`. The parent folders are made first. On failure an earlier file
// stays intact.
Status<IoError> write_server_file(const std::filesystem::path& path, const std::string& url,
                                  const std::string& token, const std::string& proof);

// Removes a file that does not read as a RunningServer or that names a
// process that is gone (never this process's own); true when it removed one.
// An unreadable file stays.
bool clear_stale_server_file(const std::filesystem::path& path);

}  // namespace veltrix::mcp::line
