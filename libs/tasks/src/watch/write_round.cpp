/*
 * Hands one polling round to the journals. Sessions and journals are paired by index, and each
 * open journal gets the events whose uid matches its session, then the session's newest sample and
 * its loads. A journal that cannot be written, or whose file is no longer in place, is reported
 * and dropped, so later rounds pass over its slot.
 */
#include "veltrix/tasks/watch/write_round.hpp"

#include <algorithm>

#include "veltrix/tasks/poll/problem.hpp"

namespace veltrix::tasks::watch {

using tasks::poll::problem;


void write_round(const monitor::LineSession& line, std::span<const poll::LineEvent> round,
                 std::vector<std::optional<monitor::SessionWriter>>& journals,
                 std::vector<text::Sentence>& problems, double t, const text::Locale& locale) {
  // The shorter list bounds the loop, so neither is indexed past its end.
  const std::size_t units = std::min(line.sessions.size(), journals.size());
  for (std::size_t i = 0; i < units; ++i) {
    auto& journal = journals[i];
    if (!journal) continue;
    const monitor::MonitorSession& session = line.sessions[i];
    std::vector<poll::Event> events;
    for (const auto& e : round) {
      if (e.uid == session.uid) events.push_back(e.event);
    }
    std::optional<poll::LeanSample> newest;
    if (!session.samples.empty()) newest = session.samples.back();
    if (auto written = journal->poll(events, newest, t); !written) {
      problems.push_back(problem("watch-not-saved", session.uid, written.error().message(), locale));
      journal.reset();  // closes the file; never written again
      continue;
    }
    if (!journal->in_place()) {
      const std::filesystem::path& file = journal->path();
      problems.emplace_back(text::Message("watch-record-gone")
                                .arg("uid", session.uid.to_string())
                                .arg("folder", file.parent_path().string())
                                .arg("file", file.filename().string()),
                            locale);
      journal.reset();
      continue;
    }
    // A failed load is reported but the journal is kept, so the next round calls this again.
    if (auto filed = journal->file_loads(session.loads); !filed) {
      problems.push_back(problem("load-not-saved", session.uid, filed.error().message(), locale));
    }
  }
}

}  // namespace veltrix::tasks::watch
