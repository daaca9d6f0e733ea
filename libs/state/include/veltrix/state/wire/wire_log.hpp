#pragma once
// Wire log files: every exchange one line had with its interface, in order,
// as JSON Lines. Line 1 is {"header": WireHeader}; every later line is one
// rdm::wire::Exchange, compact, ended by a line feed. Each line is handed to
// the system as soon as it is written (never synced), so an interrupted
// writer leaves at most one part-written line at the end, which the reader
// drops.
//
//   auto w = WireWriter::create(path, header);      // truncates, writes the header line
//   w->exchange(e);                                 // one line, pushed at once
//   auto log = read_wire_log_within(path, kWireViewCap);   // header + exchanges
//
// Errors are IoErrors (file_error.hpp): the system's own unchanged; invalid
// data for text that is not UTF-8, a log over its cap and every structural
// fault ("empty wire log", "line 7: ..."); unexpected EOF for a first line
// cut off inside its JSON.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/state/wire/wire_header.hpp"
#include "veltrix/rdm/wire/exchange.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::state::wire {

// What a log opened for viewing may hold: 64 MiB.
inline constexpr std::uint64_t kWireViewCap = 64ULL * 1024 * 1024;

// The first line's record: {"header": {...}}.
struct WireHeaderLine {
  WireHeader header;
  friend bool operator==(const WireHeaderLine&, const WireHeaderLine&) = default;
};

// One line of a wire log: the header line or an exchange. Read untagged, the
// header first; a line that is neither is refused by the JSON reader with
// "data did not match any variant of untagged enum WireLine", and by the log
// readers with "line {n}: neither a wire log's header nor an exchange".
// Schema "WireLine": an anyOf of the two.
struct WireLine : std::variant<WireHeaderLine, rdm::wire::Exchange> {
  using variant::variant;
};

const json::Codec& json_codec(const WireHeaderLine*);
const json::Codec& json_codec(const WireLine*);

// A log in memory: its header and its exchanges in file order.
struct WireLog {
  WireHeader header;
  std::vector<rdm::wire::Exchange> exchanges;
  friend bool operator==(const WireLog&, const WireLog&) = default;
};

// A wire log being written. Owns its file; letting it go closes it.
class WireWriter {
 public:
  // Creates or truncates `path` (0666 less the umask), written in place, and
  // writes the header line.
  static Result<WireWriter, IoError> create(const std::filesystem::path& path, const WireHeader& header);
  // The same over a file the caller opened for writing.
  static Result<WireWriter, IoError> start(state::atomic::File file, const WireHeader& header);

  // Writes one exchange line and pushes it to the file.
  Status<IoError> exchange(const rdm::wire::Exchange& exchange);

 private:
  explicit WireWriter(state::atomic::File file) : file_(std::move(file)) {}
  Status<IoError> line(std::string text);
  state::atomic::File file_;
};

// The whole log at `path`: create, then one line per exchange, stopping at
// the first failure (the lines before it stay).
Status<IoError> write_wire_log(const std::filesystem::path& path, const WireHeader& header,
                               const std::vector<rdm::wire::Exchange>& exchanges);

// The log at `path`, a recorded log given from outside (a replay's): a
// plain file, found through a symbolic link, of at most kWireLogCap bytes
// (files::read_outside and its refusals).
Result<WireLog, IoError> read_wire_log(const std::filesystem::path& path);
// The log at `path`, a plain file of at most `cap` bytes; a bigger one is
// refused with "{size} MiB is more than the {cap} MiB a wire log is opened at
// here; `veltrix-cli wire` reads it".
Result<WireLog, IoError> read_wire_log_within(const std::filesystem::path& path, std::uint64_t cap);
// A log's text: blank lines skipped (numbers still count them), the first
// other line a header, every later one an exchange; a last line cut off
// without its line feed is dropped, any other faulty line is
// "line {n}: {reader's message}".
Result<WireLog, IoError> parse_wire_log(std::string_view text);

}  // namespace veltrix::state::wire
