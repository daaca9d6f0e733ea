/*
 * Keeps a monitor session as a journal with one JSON line per entry, and reads it back. A writer
 * puts the baseline down first, then a line per poll, and finish adds the summary, files the load
 * reports in the store and closes the file. read_session holds a journal to the same shape: a
 * baseline on the first line and nowhere else.
 */
#include "veltrix/tasks/monitor/session_journal.hpp"

#include <sys/stat.h>

#include "veltrix/state/files/file_error.hpp"
#include "veltrix/stores/captures/names.hpp"
#include "veltrix/state/files/plain_file.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/state/files/text_lines.hpp"

namespace veltrix::tasks::monitor {

using state::files::each_journal_line;
using state::files::invalid_data;
using state::files::read_journal_lines;


namespace fs = std::filesystem;

Result<SessionWriter, IoError> SessionWriter::start(const stores::captures::Captures& store,
                                                    const findings::snapshot::DiagnosticSnapshot& baseline) {
  auto fresh = stores::captures::Captures::open_fresh(store.unit_folder(baseline.uid), baseline.taken_at_unix_ms,
                                    "monitor");
  if (!fresh) return std::move(fresh).error();
  SessionWriter writer(std::move(fresh->path), std::move(fresh->file), store);
  if (auto written = writer.line(monitor::Baseline{baseline}); !written) {
    return std::move(written).error();
  }
  return writer;
}

// The newline joins the text before writing, so a line and its end go out in one call.
Status<IoError> SessionWriter::line(const monitor::StreamLine& line) {
  std::string text = json::write(line);
  text += '\n';
  return file_.write_all(text);
}

// Compares the device and inode of the open file with those now found at the path. A journal that
// was deleted, or replaced by another file of the same name, gives false.
bool SessionWriter::in_place() const {
  struct stat open{};
  struct stat named{};
  if (::fstat(file_.fd(), &open) != 0) return true;  // nothing to tell by
  if (::stat(path_.c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

Status<IoError> SessionWriter::poll(std::span<const poll::Event> events,
                                    const std::optional<poll::LeanSample>& sample, double t) {
  return line(monitor::Poll{{events.begin(), events.end()}, sample, t});
}

// The count moves on after each save, so a call after a failure resumes at the report that failed.
// With 2 filed and 3 passed, only index 2 is saved. This needs `loads` to be the same list, grown
// only at its end.
Status<IoError> SessionWriter::file_loads(std::span<const load::LoadReport> loads) {
  for (std::size_t i = loads_filed_; i < loads.size(); ++i) {
    if (auto filed = store_.save_load(loads[i]); !filed) return std::move(filed).error();
    loads_filed_ = i + 1;
  }
  return Unit{};
}

// The summary line is written ahead of the load reports, so a failure to file one leaves it in the
// journal. Reports already filed are skipped.
Result<fs::path, IoError> SessionWriter::finish(const monitor::SessionSummary& summary) && {
  if (auto written = line(monitor::Summary{summary}); !written) return std::move(written).error();
  if (auto filed = file_loads(summary.loads); !filed) return std::move(filed).error();
  if (auto closed = file_.close(); !closed) return std::move(closed).error();
  return path_;
}

Result<std::vector<monitor::StreamLine>, IoError> read_lines(const fs::path& path) {
  return read_journal_lines<monitor::StreamLine>(path, monitor::read_stream_line);
}

Result<SessionFile, IoError> read_session(const fs::path& path) {
  if (auto kind = stores::captures::check_kind(path, "-monitor.jsonl"); !kind) return std::move(kind).error();
  // Lines are taken one at a time, so a long session is held once, as polls.
  // A line that does not read is the error even after a misplaced baseline,
  // so that one is kept until the whole journal has been read.
  SessionFile file;
  std::size_t count = 0;
  std::optional<std::string> misplaced;
  auto read = each_journal_line<monitor::StreamLine>(
      path, monitor::read_stream_line, [&](monitor::StreamLine&& line) -> Status<IoError> {
        // Counts every line, whatever its kind, so that zero afterwards means an empty journal.
        const bool first = count++ == 0;
        if (misplaced) return Unit{};
        if (auto* baseline = std::get_if<monitor::Baseline>(&line)) {
          if (first) {
            file.baseline = std::move(baseline->baseline);
          } else {
            misplaced = path.string() + " has a second baseline";
          }
        } else if (first) {
          misplaced = path.string() + " does not start with a baseline";
        } else if (auto* poll = std::get_if<monitor::Poll>(&line)) {
          file.polls.emplace_back(std::move(poll->events), std::move(poll->sample));
        } else {
          // Whatever is left must be a Summary, as std::get throws on anything else; a new kind of
          // line needs a branch of its own above. A later summary replaces an earlier one.
          file.summary = std::move(std::get<monitor::Summary>(line).summary);
        }
        return Unit{};
      });
  if (!read) return std::move(read).error();
  // The callback never runs for an empty journal, so a missing baseline has to be caught here.
  if (count == 0) return invalid_data(path.string() + " does not start with a baseline");
  if (misplaced) return invalid_data(*misplaced);
  return file;
}

}  // namespace veltrix::tasks::monitor

namespace veltrix::stores::captures {

Result<tasks::monitor::SessionWriter, IoError> stores::captures::Captures::start_session(
    const findings::snapshot::DiagnosticSnapshot& baseline) const {
  return tasks::monitor::SessionWriter::start(*this, baseline);
}

}  // namespace veltrix::stores::captures
