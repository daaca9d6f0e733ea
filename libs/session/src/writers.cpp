/*
 * Keeps one optional journal per monitor session, matched by index from opening to finish.
 * open_writers starts the journals, then marks a running task for each one that opened;
 * finish_line closes each with the fixture summary at the same index. A journal that fails is
 * reported on stderr and does not stop the others.
 */
#include "veltrix/session/writers.hpp"

#include <algorithm>
#include <cstdio>

namespace veltrix::session {

namespace monitor = tasks::monitor;
namespace running = state::running;

Writers Writers::none(std::span<const monitor::MonitorSession> sessions) {
  Writers out;
  out.journals.resize(sessions.size());
  return out;
}

Writers open_writers(const stores::captures::Captures& store,
                     std::span<const monitor::MonitorSession> sessions,
                     const std::optional<running::Marking>& marking) {
  Writers out;
  out.journals.reserve(sessions.size());
  for (const auto& session : sessions) {
    auto journal = store.start_session(session.baseline);
    if (!journal) {
      std::fprintf(stderr, "veltrix: could not save the session of %s: %s\n",
                   session.uid.to_string().c_str(), journal.error().message().c_str());
      // The empty slot keeps the indexes aligned: if the second of three sessions fails, the third
      // journal still belongs to the third session.
      out.journals.emplace_back();
      continue;
    }
    out.journals.emplace_back(std::move(*journal));
  }
  if (marking) {
    for (std::size_t i = 0; i < sessions.size(); ++i) {
      if (!out.journals[i]) continue;
      auto guard =
          marking->begin(running::TaskKind::Monitor, sessions[i].uid, out.journals[i]->path());
      if (guard) out.guards.push_back(std::move(*guard));
    }
  }
  return out;
}

void finish_line(const monitor::LineSession& line, Writers writers) {
  const auto summary = line.summary();
  // Bounded by the shorter list, so neither is read past its end.
  const std::size_t n = std::min(writers.journals.size(), summary.fixtures.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto& journal = writers.journals[i];
    if (!journal) continue;
    auto finished = std::move(*journal).finish(summary.fixtures[i]);
    journal.reset();
    if (!finished) {
      std::fprintf(stderr, "veltrix: could not finish the session file: %s\n",
                   finished.error().message().c_str());
    }
  }
  writers.guards.clear();  // the markers go only once every journal is finished
}

}  // namespace veltrix::session
