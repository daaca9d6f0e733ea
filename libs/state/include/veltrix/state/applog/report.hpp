#pragma once
// Problem reports: one ZIP archive a technician can send, holding a short
// summary (report.txt), the application's logs and last panic record, and
// the open line's wire log, every text cleaned by `redact` first. Written
// privately (0600) and atomically into the chosen folder as
// "veltrix-problem-{stamp}.zip" ("-2", "-3"... before ".zip" when taken),
// never replacing an earlier report.
//
//   auto path = write_report(*state::applog::default_dir(), chosen, {About::this_program("app"), error, tape}, now);

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/state/applog/install.hpp"
#include "veltrix/state/applog/panic.hpp"
#include "veltrix/state/wire/tape.hpp"

namespace veltrix::state::applog {

struct ReportDetails {
  About about;
  std::optional<std::string> last_error;  // as shown to the user
  std::optional<state::wire::Tape> tape;         // the open line's
};

// A log file as packed: its name and its cleaned content.
struct GatheredLog {
  std::string name;
  std::string text;
  friend bool operator==(const GatheredLog&, const GatheredLog&) = default;
};

// The largest part of a log that is packed: its last 256 KiB, from a whole line.
inline constexpr std::size_t kLogTail = 262144;

// The regular, visible "*.log" and "*-panic.json" files of the folder in byte
// order of their names, each cut to its tail and cleaned.
std::vector<GatheredLog> gather_logs(const std::filesystem::path& folder);

// The text of report.txt.
std::string summary(const ReportDetails& details, const std::optional<Panic>& panic,
                    const std::optional<std::string>& last_error,
                    const std::vector<GatheredLog>& logs, std::uint64_t now_unix_ms);

// The wire log: a header line, then one compact exchange per line.
std::string wire_jsonl(const state::wire::WireHeader& header, const std::vector<rdm::wire::Exchange>& exchanges);

// Writes the archive; its path, or the first error (nothing is left under
// the report's name on failure).
Result<std::filesystem::path, IoError> write_report(const std::filesystem::path& log_folder,
                                                    const std::filesystem::path& destination,
                                                    const ReportDetails& details,
                                                    std::uint64_t now_unix_ms);

}  // namespace veltrix::state::applog
