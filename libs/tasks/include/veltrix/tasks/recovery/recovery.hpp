#pragma once
// Putting a journal left by a process that died in order, from the file
// alone: filing a cut-off walk as incomplete, or discarding a journal. The
// store is found from the journal's path (captures_of); nothing here talks
// to a line or takes a lock.

#include <filesystem>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"

namespace veltrix::tasks::recovery {

// The summary on file for the "-monitor.jsonl" journal at `path`. A journal
// that holds one is returned as it is and left untouched; otherwise the
// summary is rebuilt from the baseline, the poll lines and the unit's filed
// loads that started within the session, marked ended by a crash, and
// appended as the journal's last line. The journal is replaced whole
// (state::atomic::replace), so a failure leaves it as it was. A torn last line is
// dropped; a whole one without its line feed, which the summary counted,
// is kept and given its line feed.
Result<monitor::SessionSummary, IoError> close_interrupted_session(const std::filesystem::path& path);

// Rebuilds the walk of the "-walk.jsonl" journal at `path`, files its record
// as incomplete (finished at the walk's last act, no problems) beside it,
// then removes the journal; the filed document's path. A journal that makes
// no walk fails with the walk's error text (invalid data), after the
// journal's path, and stays.
Result<std::filesystem::path, IoError> file_interrupted_walk(const std::filesystem::path& path);

// Removes a monitor or walk journal in a unit's folder; any other path is
// refused ("{path} is not a -walk.jsonl file in a unit's folder") before
// anything is removed.
Status<IoError> discard_interrupted(const std::filesystem::path& path);

// Every error of the three names its file: one whose message does not is
// given "{path}: " in front.

}  // namespace veltrix::tasks::recovery
