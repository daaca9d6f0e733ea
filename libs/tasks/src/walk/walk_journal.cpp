// The channel walk journal: writing it as the walk goes, reopening it after
// a crash and reading it back.

#include "veltrix/tasks/walk/walk_journal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/files/file_error.hpp"
#include "veltrix/stores/captures/names.hpp"
#include "veltrix/state/files/plain_file.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/state/files/text_lines.hpp"

namespace veltrix::tasks::walk {

using state::files::kJournalCap;
using state::files::read_capped_bytes;
using state::files::read_journal_lines;


namespace fs = std::filesystem;
using walk::ChannelWalk;
using walk::WalkMark;

namespace {

// start_walk's files are told apart from other captures by this ending. reopen and
// read_walk_journal check it before they touch the content.
constexpr std::string_view kWalkSuffix = "-walk.jsonl";

// The walk's marks as the journal writes them, in the walk's order.
std::vector<WalkMark> marks_of(const ChannelWalk& walk) {
  std::vector<WalkMark> out;
  for (const walk::Mark& m : walk.marks) {
    const auto unseen = walk.unseen_at_mark.find(m.channel);
    // Each mark gets the walk's latest time, since the walk keeps no time per mark. The stamp is
    // therefore only right for marks that are new at the moment of writing.
    out.push_back({m.channel, m.verdict, m.note,
                   unseen == walk.unseen_at_mark.end() ? std::vector<walk::WalkLevel>{} : unseen->second,
                   walk.last_at_unix_ms});
  }
  return out;
}

// The time is left out on purpose: marks_of restamps every mark, so comparing it would make update
// write all of them again after each step. The channel is left out too, as update has already
// matched on it.
bool same_mark(const WalkMark& a, const WalkMark& b) {
  return a.verdict == b.verdict && a.note == b.note && a.unseen == b.unseen;
}

}  // namespace

Result<WalkWriter, IoError> WalkWriter::start(const stores::captures::Captures& store, const ChannelWalk& walk) {
  auto fresh = stores::captures::Captures::open_fresh(store.unit_folder(walk.plan.uid), walk.started_at_unix_ms, "walk");
  if (!fresh) return std::move(fresh).error();
  WalkWriter writer(std::move(fresh->path), std::move(fresh->file));
  // This has to be the first line in the file, because ChannelWalk::resume refuses a journal that
  // opens with anything else. The update after it adds whatever the walk already holds.
  const walk::StartedLine opening{{walk.plan, walk.about_unix_ms, walk.started_at_unix_ms, walk.full_frame}};
  if (auto written = writer.line(opening); !written) return std::move(written).error();
  if (auto updated = writer.update(walk); !updated) return std::move(updated).error();
  return writer;
}

// walk must be the one rebuilt from this same journal. The writer takes its levels and marks as
// already on file, so a level from elsewhere would never be written.
Result<WalkWriter, IoError> WalkWriter::reopen(const fs::path& path, const ChannelWalk& walk) {
  if (auto kind = stores::captures::check_kind(path, kWalkSuffix); !kind) return std::move(kind).error();
  // Bytes: a torn last line, also one cut inside a character, is cut away below.
  auto read = read_capped_bytes(path, kJournalCap);
  if (!read) return std::move(read).error();
  const std::string_view text = *read;
  const std::size_t last_feed = text.rfind('\n');
  // keep is the length that stays. With 100 bytes and the last line feed at index 79, keep is 80
  // and the 20 bytes after it are examined. With no line feed at all, the whole text is the tail.
  std::size_t keep = last_feed == std::string_view::npos ? 0 : last_feed + 1;
  bool feed = false;
  if (keep < text.size()) {
    std::string_view tail = text.substr(keep);
    if (tail.ends_with('\r')) tail.remove_suffix(1);
    // Whole: the walk was rebuilt from it.
    if (core::utf8::is_valid(tail) && walk::read_journal_line(tail)) {
      // The tail parses as a line and merely lacks its line feed, so all of it stays and the feed
      // is added below. Without that, the next line would be joined to this one and neither could
      // be read.
      keep = text.size();
      feed = true;
    }
  }

  // O_APPEND puts each write at the end of the file, which is the new end once it has been cut.
  // O_NOFOLLOW makes the open fail if the path is a symbolic link.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return IoError::from_errno(errno);
  state::atomic::File file(fd);
  if (::ftruncate(fd, static_cast<off_t>(keep)) != 0) return IoError::from_errno(errno);
  if (feed) {
    if (auto written = file.write_all(std::string_view("\n")); !written) return std::move(written).error();
  }
  WalkWriter writer(path, std::move(file));
  // Both are seeded from the walk so the next update adds only what happened after the reopening.
  writer.shown_ = walk.shown;
  writer.marks_ = marks_of(walk);
  return writer;
}

Status<IoError> WalkWriter::line(const walk::WalkJournalLine& line) {
  std::string text = json::write(line);
  text += '\n';
  return file_.write_all(text);
}

// Compares the walk with what has been written and appends the difference, so it can be called
// after any change and writes nothing when there is none.
Status<IoError> WalkWriter::update(const ChannelWalk& walk) {
  for (const walk::StepRef& level : walk.shown) {  // a std::set: ascending channel, then step
    if (!shown_.insert(level).second) continue;
    if (auto written = line(walk::ShownLine{{level.channel, level.step, walk.last_at_unix_ms}}); !written)
      return written;
  }
  for (WalkMark& mark : marks_of(walk)) {
    const auto earlier = std::find_if(marks_.begin(), marks_.end(),
                                      [&](const WalkMark& m) { return m.channel == mark.channel; });
    if (earlier != marks_.end()) {
      // A changed mark gets a new line and the old one stays in the file. If channel 3 goes from
      // fail to pass, the journal holds both, and resume keeps the later.
      if (same_mark(*earlier, mark)) continue;
      marks_.erase(earlier);
    }
    if (auto written = line(walk::MarkLine{mark}); !written) return written;
    marks_.push_back(std::move(mark));
  }
  return Unit{};
}

// Uses up the writer. The record is filed before the journal is closed and removed, so when filing
// fails the journal is still there to resume from. Swapping those steps could lose the walk.
Result<fs::path, IoError> WalkWriter::finish(const walk::WalkRecord& record) && {
  auto root = stores::captures::captures_of(path_);
  if (!root) return std::move(root).error();
  auto filed = stores::captures::Captures(*root).save_walk(record);
  if (!filed) return std::move(filed).error();
  if (auto closed = file_.close(); !closed) return std::move(closed).error();
  if (::unlink(path_.c_str()) != 0) return IoError::from_errno(errno);
  return std::move(*filed);
}

Result<std::vector<walk::WalkJournalLine>, IoError> read_walk_journal(const fs::path& path) {
  // The kind is checked by name first, so another capture's journal is refused as such and not as
  // a series of bad lines.
  if (auto kind = stores::captures::check_kind(path, kWalkSuffix); !kind) return std::move(kind).error();
  return read_journal_lines<walk::WalkJournalLine>(path, walk::read_journal_line);
}

}  // namespace veltrix::tasks::walk

namespace veltrix::stores::captures {

Result<tasks::walk::WalkWriter, IoError> stores::captures::Captures::start_walk(const tasks::walk::ChannelWalk& walk) const {
  return tasks::walk::WalkWriter::start(*this, walk);
}

}  // namespace veltrix::stores::captures
