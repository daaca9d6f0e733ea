#pragma once
// The channel walk journal: "{stamp}[-{n}]-walk.jsonl" in the unit's folder,
// one compact JSON line per walk::WalkJournalLine: the started line first,
// then a shown line the first time each level is up and a mark line each
// time a channel's mark changes. Every line reaches the file as it is
// written (no sync), so a walk cut off by a crash can be resumed or filed
// from its journal; a filed walk's journal is removed.
//
//   auto journal = store.start_walk(walk);             // WalkWriter
//   journal->update(walk);                             // after each show and mark
//   auto doc = std::move(*journal).finish(record);     // files the record, removes the journal
//
//   auto lines = read_walk_journal(path);              // after a crash
//   auto walk = walk::ChannelWalk::resume(*lines);
//   auto journal = WalkWriter::reopen(path, *walk);    // goes on appending
//
// A writer belongs to one owner on one thread; after a failed write the
// caller drops it. Dropped without finish, it leaves the journal in place.

#include <filesystem>
#include <set>
#include <vector>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/tasks/walk/channel_walk.hpp"
#include "veltrix/tasks/walk/walk_journal_line.hpp"

namespace veltrix::tasks::walk {

class WalkWriter {
 public:
  // See Captures::start_walk. A failure after the file was made leaves it
  // with what reached it.
  static Result<WalkWriter, IoError> start(const stores::captures::Captures& store, const walk::ChannelWalk& walk);
  // Goes on with the journal at `path` of `walk`, rebuilt from it. A last
  // line cut off mid-write (one that does not read) is cut from the file
  // first; a whole last line without its line feed keeps its line and gets
  // the line feed, since the walk was rebuilt from it.
  static Result<WalkWriter, IoError> reopen(const std::filesystem::path& path,
                                            const walk::ChannelWalk& walk);

  const std::filesystem::path& path() const { return path_; }

  // One line, compact, then a line feed, in one write.
  Status<IoError> line(const walk::WalkJournalLine& line);
  // Appends what the walk holds and this journal lacks: a shown line per new
  // (channel, step), ascending; then a mark line per mark whose verdict,
  // note or unseen levels differ from the channel's last one written. Every
  // line carries the walk's last_at_unix_ms. Stops at the first failure.
  Status<IoError> update(const walk::ChannelWalk& walk);
  // Files `record` beside the journal (Captures::save_walk), then closes and
  // removes the journal; the document's path. A failure to file leaves the
  // journal; a failure to remove it leaves both.
  Result<std::filesystem::path, IoError> finish(const walk::WalkRecord& record) &&;

 private:
  WalkWriter(std::filesystem::path path, state::atomic::File file)
      : path_(std::move(path)), file_(std::move(file)) {}

  std::filesystem::path path_;
  state::atomic::File file_;
  std::vector<walk::WalkMark> marks_;  // the last mark written per channel
  std::set<walk::StepRef> shown_;      // the levels written as shown
};

// A "-walk.jsonl" journal's lines in file order: read whole under the
// journal cap (256 MiB), blank lines skipped and not counted, each read as a
// walk::WalkJournalLine. A last line that fails in a text not ending in a
// line feed was cut off mid-write and is dropped; any other failing line is
// "{path} line {n}: {error}" (invalid data). Which kind comes first is
// ChannelWalk::resume's to check.
Result<std::vector<walk::WalkJournalLine>, IoError> read_walk_journal(
    const std::filesystem::path& path);

}  // namespace veltrix::tasks::walk
