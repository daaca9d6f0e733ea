#pragma once
// Filing one round of a whole-line monitor: each unit's poll line in its
// journal, then the unit's finished loads its journal has not filed yet.

#include <optional>
#include <span>
#include <vector>

#include "veltrix/tasks/monitor/session_journal.hpp"
#include "veltrix/tasks/monitor/line_session.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::tasks::watch {

// For each unit up to the fewer of sessions and `journals` whose journal is
// open: its events of `round` and its newest sample go in a poll line at `t`.
// A journal that cannot be written gives "watch-not-saved" and is closed for
// good, and so is one whose file is no longer where it was made (its folder
// removed under it: "watch-record-gone", naming the folder and the file); a
// load that cannot be filed gives "load-not-saved" and is tried
// again next round, later loads waiting behind it. Never fails.
void write_round(const monitor::LineSession& line, std::span<const poll::LineEvent> round,
                 std::vector<std::optional<monitor::SessionWriter>>& journals,
                 std::vector<text::Sentence>& problems, double t, const text::Locale& locale);

}  // namespace veltrix::tasks::watch
