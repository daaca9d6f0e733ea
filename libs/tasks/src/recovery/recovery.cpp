// Filing or discarding the journal of a task whose process died.

#include "veltrix/tasks/recovery/recovery.hpp"

#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <string>
#include <vector>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/state/files/file_error.hpp"
#include "veltrix/stores/captures/names.hpp"
#include "veltrix/state/files/plain_file.hpp"
#include "veltrix/tasks/monitor/session_journal.hpp"
#include "veltrix/tasks/walk/walk_journal.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/tasks/monitor/stream_line.hpp"
#include "veltrix/tasks/monitor/rebuilt_summary.hpp"
#include "veltrix/tasks/walk/channel_walk.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::tasks::recovery {

using state::files::invalid_data;
using state::files::invalid_input;
using state::files::kJournalCap;
using state::files::read_capped_bytes;


namespace fs = std::filesystem;

namespace {

// The journal's text up to its last line feed, and a last line after it
// when it is whole (it then gets its line feed); a torn tail is dropped.
std::string whole_lines(std::string_view text) {
  const std::size_t last_feed = text.rfind('\n');
  const std::size_t keep = last_feed == std::string_view::npos ? 0 : last_feed + 1;
  std::string out(text.substr(0, keep));
  std::string_view tail = text.substr(keep);
  if (tail.ends_with('\r')) tail.remove_suffix(1);
  if (!core::utf8::trim_white_space(tail).empty() && monitor::read_stream_line(tail)) {
    out += text.substr(keep);
    out += '\n';
  }
  return out;
}

// The error with the journal's path in front, unless it names it already:
// every recovery error says which file it is about.
IoError naming(const fs::path& path, IoError error) {
  const std::string shown = core::utf8::to_valid(path.native());
  if (error.message().find(shown) != std::string::npos) return error;
  return IoError::with_message(error.code(), shown + ": " + error.message());
}

Result<monitor::SessionSummary, IoError> close_session(const fs::path& path);
Result<fs::path, IoError> file_walk(const fs::path& path);
Status<IoError> discard(const fs::path& path);

}  // namespace

Result<monitor::SessionSummary, IoError> close_interrupted_session(const fs::path& path) {
  auto closed = close_session(path);
  if (!closed) return naming(path, std::move(closed).error());
  return closed;
}

Result<fs::path, IoError> file_interrupted_walk(const fs::path& path) {
  auto filed = file_walk(path);
  if (!filed) return naming(path, std::move(filed).error());
  return filed;
}

Status<IoError> discard_interrupted(const fs::path& path) {
  auto gone = discard(path);
  if (!gone) return naming(path, std::move(gone).error());
  return gone;
}

namespace {

Result<monitor::SessionSummary, IoError> close_session(const fs::path& path) {
  auto file = monitor::read_session(path);
  if (!file) return std::move(file).error();
  if (file->summary) return std::move(*file->summary);
  auto root = stores::captures::captures_of(path);
  if (!root) return std::move(root).error();
  const findings::snapshot::DiagnosticSnapshot& baseline = file->baseline;

  std::vector<poll::Event> events;
  std::vector<poll::LeanSample> samples;
  for (auto& [poll_events, sample] : file->polls) {
    events.insert(events.end(), std::make_move_iterator(poll_events.begin()),
                  std::make_move_iterator(poll_events.end()));
    if (sample) samples.push_back(std::move(*sample));
  }
  file->polls = {};  // what was moved out is not held twice
  monitor::SessionSummary summary =
      monitor::rebuilt_summary(baseline, samples, events, stores::captures::Captures(*root).loads(baseline.uid));
  summary.ended_by_crash = true;
  // The polls are done with before the journal is read again for its rewrite.
  samples = {};
  events = {};

  // Bytes, not text: a tail cut inside a character is dropped with the rest
  // of the torn line, and the whole lines were read as UTF-8 above.
  auto text = read_capped_bytes(path, kJournalCap);
  if (!text) return std::move(text).error();
  std::string closed = whole_lines(*text);
  closed += json::write(monitor::StreamLine(monitor::Summary{summary}));
  closed += '\n';
  if (auto replaced = state::atomic::replace(path, closed); !replaced) return std::move(replaced).error();
  return summary;
}

Result<fs::path, IoError> file_walk(const fs::path& path) {
  auto lines = walk::read_walk_journal(path);
  if (!lines) return std::move(lines).error();
  auto walk = walk::ChannelWalk::resume(*lines);
  if (!walk) return invalid_data(walk.error().message());
  auto root = stores::captures::captures_of(path);
  if (!root) return std::move(root).error();
  auto filed = stores::captures::Captures(*root).save_walk(walk->interrupted());
  if (!filed) return std::move(filed).error();
  if (::unlink(path.c_str()) != 0) return IoError::from_errno(errno);
  return std::move(*filed);
}

Status<IoError> discard(const fs::path& path) {
  // The folder a journal is in is judged on the path with "." and ".."
  // worked out, so "U/x/../a-walk.jsonl" counts as in U and
  // "U/../a-walk.jsonl" as in U's parent.
  const fs::path normal = path.lexically_normal();
  if (!stores::captures::check_kind(normal, "-monitor.jsonl")) {
    if (!stores::captures::check_kind(normal, "-walk.jsonl"))
      return invalid_input(path.string() + " is not a -walk.jsonl file in a unit's folder");
  }
  if (::unlink(normal.c_str()) != 0) return IoError::from_errno(errno);
  return Unit{};
}

}  // namespace
}  // namespace veltrix::tasks::recovery
