/*
 * Reads capture text into one of several record types and writes a record back as text. Journals
 * go through parse_session, line by line, and single documents through parse_document, which tries
 * each record type in turn. The result is a Kind, a variant that answers for its own time and text
 * whichever record it holds.
 */
#include "veltrix/mcp/captures/kind.hpp"

#include <algorithm>

#include "veltrix/core/utf8.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::mcp::captures {

namespace snapshot = findings::snapshot;
namespace monitor = tasks::monitor;

// Each alternative names its own field as the capture's time; a session counts from its baseline,
// not its last poll. PID files have none, so callers must handle an empty result. The visitor has
// no catch-all, so a new alternative fails to compile until it gets an overload here.
std::optional<std::uint64_t> Kind::time() const {
  struct Visitor {
    std::optional<std::uint64_t> operator()(const snapshot::DiagnosticSnapshot& s) const {
      return s.taken_at_unix_ms;
    }
    std::optional<std::uint64_t> operator()(const Session& s) const {
      return s.baseline.taken_at_unix_ms;
    }
    std::optional<std::uint64_t> operator()(const stores::captures::RepairNote& n) const {
      return n.written_at_unix_ms;
    }
    std::optional<std::uint64_t> operator()(const tasks::walk::WalkRecord& w) const {
      return w.finished_at_unix_ms;
    }
    std::optional<std::uint64_t> operator()(const tasks::load::LoadReport& r) const {
      return r.ended_ms;
    }
    std::optional<std::uint64_t> operator()(const tasks::template_::SettingsTemplate& t) const {
      return t.read_at_unix_ms;
    }
    std::optional<std::uint64_t> operator()(
        const findings::manufacturer_pids::ManufacturerPidFile&) const {
      return std::nullopt;
    }
  };
  return std::visit(Visitor{}, value);
}

// Snapshots and sessions are handled first because their URLs are capped before writing; the rest
// are written as they are. A session comes out one JSON value per line, baseline first, then
// polls, then the summary if there is one, each ended by a line feed.
Result<std::string, std::string> Kind::text(const text::Locale& locale) const {
  if (const auto* s = get_if<snapshot::DiagnosticSnapshot>())
    return json::write_pretty(s->with_urls_capped(kUrlLimit, locale));
  if (const auto* session = get_if<Session>()) {
    std::string out =
        json::write(monitor::StreamLine(monitor::Baseline{session->baseline.with_urls_capped(kUrlLimit, locale)}));
    out += '\n';
    for (const monitor::Poll& poll : session->lines) {
      out += json::write(monitor::StreamLine(poll));
      out += '\n';
    }
    if (session->summary) {
      out += json::write(monitor::StreamLine(monitor::Summary{*session->summary}));
      out += '\n';
    }
    return out;
  }
  return std::visit(
      [](const auto& record) -> std::string {
        using T = std::decay_t<decltype(record)>;
        // These two have returned above; the branch exists because the lambda must compile for
        // every alternative.
        if constexpr (std::is_same_v<T, snapshot::DiagnosticSnapshot> || std::is_same_v<T, Session>)
          return {};
        else
          return json::write_pretty(record);
      },
      value);
}

std::optional<Session> parse_session(std::string_view text) {
  // The journal's lines that are not blank, a carriage return before a line
  // feed dropped; the last one is torn when the text does not end in a line
  // feed (a writer cut off mid-line, perhaps inside a character).
  std::vector<std::string_view> lines;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    // When no line feed was found, end is the text's size, so this moves past it and the loop
    // ends.
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!core::utf8::trim_white_space(line).empty()) lines.push_back(line);
  }
  const bool torn_tail = !text.empty() && text.back() != '\n';
  std::optional<Session> session;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool last_torn = torn_tail && i + 1 == lines.size();
    auto read = core::utf8::is_valid(lines[i])
                    ? std::optional(monitor::read_stream_line(lines[i]))
                    : std::nullopt;
    if (!read || !*read) {
      // Lines read before the torn one stand. If the torn line is the only one, no session has
      // begun and the result is empty.
      if (last_torn) break;  // dropped, as the engine's recovery drops it
      return std::nullopt;
    }
    if (auto* baseline = std::get_if<monitor::Baseline>(&**read)) {
      if (session) return std::nullopt;  // a second baseline
      session = Session{std::move(baseline->baseline), {}, std::nullopt};
    } else if (!session) {
      return std::nullopt;  // the first line is no baseline
    } else if (auto* poll = std::get_if<monitor::Poll>(&**read)) {
      session->lines.push_back(std::move(*poll));
    } else {
      session->summary = std::move(std::get<monitor::Summary>(**read).summary);
    }
  }
  // Still empty when the text had no lines but blank ones.
  return session;
}

// The first reader that accepts the text decides the type, so the order matters for any text that
// two of them would accept.
std::optional<Kind> parse_document(std::string_view text) {
  if (auto s = json::read<snapshot::DiagnosticSnapshot>(text)) return Kind{std::move(*s)};
  if (auto n = json::read<stores::captures::RepairNote>(text)) return Kind{std::move(*n)};
  if (auto w = json::read<tasks::walk::WalkRecord>(text)) return Kind{std::move(*w)};
  if (auto r = json::read<tasks::load::LoadReport>(text)) return Kind{std::move(*r)};
  if (auto t = json::read<tasks::template_::SettingsTemplate>(text)) return Kind{std::move(*t)};
  if (auto p = json::read<findings::manufacturer_pids::ManufacturerPidFile>(text))
    return Kind{std::move(*p)};
  return std::nullopt;
}

}  // namespace veltrix::mcp::captures
