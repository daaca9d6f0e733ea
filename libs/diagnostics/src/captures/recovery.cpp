// Filing or discarding the journal of a task whose process died.

#include "veltrix/diagnostics/captures/recovery.hpp"

#include <unistd.h>

#include <cerrno>

#include "veltrix/diagnostics/captures/captures.hpp"
#include "veltrix/diagnostics/captures/file_error.hpp"
#include "veltrix/diagnostics/captures/names.hpp"
#include "veltrix/diagnostics/captures/walk_journal.hpp"
#include "veltrix/diagnostics/walk/channel_walk.hpp"

namespace veltrix::diagnostics::captures {

namespace fs = std::filesystem;

// Rebuilds the walk from its journal, marks it interrupted and files it in the store the journal's
// path belongs to. The journal is removed last, so a failure to read, resume or save leaves it in
// place for another attempt.
Result<fs::path, IoError> file_interrupted_walk(const fs::path& path) {
  auto lines = read_walk_journal(path);
  if (!lines) return std::move(lines).error();
  auto walk = walk::ChannelWalk::resume(*lines);
  if (!walk) return invalid_data(walk.error().message());
  auto root = captures_of(path);
  if (!root) return std::move(root).error();
  auto filed = Captures(*root).save_walk(walk->interrupted());
  if (!filed) return std::move(filed).error();
  if (::unlink(path.c_str()) != 0) return IoError::from_errno(errno);
  return std::move(*filed);
}

// Accepts a monitor or a walk journal and refuses other paths before anything is deleted. The walk
// check runs only when the monitor check fails, and if both fail its error is the one returned.
Status<IoError> discard_interrupted(const fs::path& path) {
  if (!check_kind(path, "-monitor.jsonl")) {
    if (auto walk = check_kind(path, "-walk.jsonl"); !walk) return walk;
  }
  if (::unlink(path.c_str()) != 0) return IoError::from_errno(errno);
  return Unit{};
}

}  // namespace veltrix::diagnostics::captures
