#pragma once
// The monitor journal: "{stamp}[-{n}]-monitor.jsonl" in the unit's folder,
// one compact JSON line per StreamLine: the baseline first, a line per poll,
// the summary last. Every line reaches the file as it is written (no sync),
// so a session cut off by a crash leaves a journal that reads back without
// its summary.
//
//   auto journal = store.start_session(session.baseline);    // SessionWriter
//   journal->poll(events, session.samples.back(), t);         // per poll
//   journal->file_loads(session.loads);                       // as loads end
//   auto path = std::move(*journal).finish(session.summary()); // summary, then unfiled loads
//   auto file = read_session(path);                           // SessionFile
//
// A writer belongs to one owner on one thread. After a failed write the
// journal may end in part of a line; the caller stops using the writer.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/tasks/poll/event.hpp"
#include "veltrix/tasks/poll/sample.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"
#include "veltrix/tasks/monitor/stream_line.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"

namespace veltrix::tasks::monitor {

class SessionWriter {
 public:
  // Creates the journal of a session started from `baseline` in its unit's
  // folder of `store` (made when missing) under a fresh name stamped with
  // the baseline's time, and writes the baseline line. A failure writing it
  // leaves the file with what reached it, and no writer.
  static Result<SessionWriter, IoError> start(const stores::captures::Captures& store,
                                              const findings::snapshot::DiagnosticSnapshot& baseline);

  const std::filesystem::path& path() const { return path_; }
  // How many of the session's loads this journal has filed.
  std::size_t loads_filed() const { return loads_filed_; }
  // Whether `path()` still names the file being written: false once the
  // file, or a folder above it, was removed or replaced (what is written
  // after that reaches no file anyone can open).
  bool in_place() const;

  // One poll line: its events ([] for none), its sample (null for none) and
  // `t`, the seconds since the session started.
  Status<IoError> poll(std::span<const poll::Event> events,
                       const std::optional<poll::LeanSample>& sample, double t);
  // Files, as load documents, the loads of `loads` (the session's loads in
  // the order they ended) this journal has not filed yet, stopping at the
  // first failure (that load is tried again next time).
  Status<IoError> file_loads(std::span<const load::LoadReport> loads);
  // Writes the summary line, then files the summary's loads not filed yet,
  // then closes the journal; its path.
  Result<std::filesystem::path, IoError> finish(const monitor::SessionSummary& summary) &&;

 private:
  SessionWriter(std::filesystem::path path, state::atomic::File file, stores::captures::Captures store)
      : path_(std::move(path)), file_(std::move(file)), store_(std::move(store)) {}
  Status<IoError> line(const monitor::StreamLine& line);

  std::filesystem::path path_;
  state::atomic::File file_;
  stores::captures::Captures store_;
  std::size_t loads_filed_ = 0;
};

// A journal read back: its baseline, each poll's events and sample in file
// order (`t` is not kept), and its last summary line, if any.
struct SessionFile {
  findings::snapshot::DiagnosticSnapshot baseline;
  std::vector<std::pair<std::vector<poll::Event>, std::optional<poll::LeanSample>>> polls;
  std::optional<monitor::SessionSummary> summary;

  friend bool operator==(const SessionFile&, const SessionFile&) = default;
};

// The journal's lines: read whole under the journal cap (256 MiB), split at
// line feeds (a carriage return before one dropped), blank lines skipped and
// not counted, each read as a StreamLine. A last line that fails to read in
// a text not ending in a line feed was cut off by the writer and is dropped;
// any other failing line is "{path} line {n}: {error}" (invalid data).
Result<std::vector<monitor::StreamLine>, IoError> read_lines(const std::filesystem::path& path);

// A "-monitor.jsonl" journal: the first line a baseline ("{path} does not
// start with a baseline"), no later one ("{path} has a second baseline"),
// poll lines collected in order, the last summary line kept.
Result<SessionFile, IoError> read_session(const std::filesystem::path& path);

}  // namespace veltrix::tasks::monitor
