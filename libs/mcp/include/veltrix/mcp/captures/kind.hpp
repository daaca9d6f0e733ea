#pragma once
// Kind: the loaded content of one capture file, shared by the store's cache
// and every Capture that carries it, never changed once loaded.
//
//   snapshot          a DiagnosticSnapshot            taken_at_unix_ms
//   monitor session   baseline, poll lines, summary   the baseline's taken_at_unix_ms
//   repair note       a RepairNote                    written_at_unix_ms
//   channel walk      a WalkRecord                    finished_at_unix_ms
//   load run          a LoadReport                    ended_ms
//   settings template a SettingsTemplate              read_at_unix_ms
//   PID table         a ManufacturerPidFile           none
//
// Kind::text is what an assistant reads of a capture: the record written
// again by its own writer, pretty, without a final line feed; a monitor
// session as its journal's compact lines (baseline, polls, then the last
// summary), each ending in one line feed. Every URL of a snapshot (and of a
// session's baseline) is cut to 512 bytes, the cut told in its problems.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "veltrix/stores/captures/repair_note.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/tasks/monitor/stream_line.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/tasks/template/settings_template.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/text/locale.hpp"

namespace veltrix::mcp::captures {

// The longest URL text an assistant is shown, in bytes.
inline constexpr std::size_t kUrlLimit = 512;

// A monitor journal as loaded: its first line, its poll lines in file
// order and its last summary (none when the journal has none).
struct Session {
  findings::snapshot::DiagnosticSnapshot baseline;
  std::vector<tasks::monitor::Poll> lines;
  std::optional<tasks::monitor::SessionSummary> summary;
  friend bool operator==(const Session&, const Session&) = default;
};

struct Kind {
  std::variant<findings::snapshot::DiagnosticSnapshot, Session, stores::captures::RepairNote,
               tasks::walk::WalkRecord, tasks::load::LoadReport, tasks::template_::SettingsTemplate,
               findings::manufacturer_pids::ManufacturerPidFile>
      value;

  template <class T>
  const T* get_if() const {
    return std::get_if<T>(&value);
  }
  // The capture time in Unix milliseconds; none for a PID table.
  std::optional<std::uint64_t> time() const;
  bool is_session() const { return get_if<Session>() != nullptr; }
  // The text an assistant reads, or the writer's message.
  Result<std::string, std::string> text(const text::Locale& locale) const;
};

// A journal's text as a session: the first non-blank line a baseline, every
// later one a poll or a summary (the last one wins); a second baseline, an
// unreadable line (or one that is not UTF-8) or no baseline gives nothing.
// A torn last line (the text ends without a line feed, and that line does
// not read) is dropped and every earlier line kept, as the engine's
// recovery does: a journal cut off by a crash reads as a session without a
// summary.
std::optional<Session> parse_session(std::string_view text);

// A document's text as the first kind whose reader takes it whole, in the
// order snapshot, note, walk, load run, template, PID table; nothing
// otherwise.
std::optional<Kind> parse_document(std::string_view text);

}  // namespace veltrix::mcp::captures
