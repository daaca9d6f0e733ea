/*
 * Opens one monitor session for each fixture of a line and condenses the sessions into a single
 * summary. Starting sorts the fixtures into opened sessions and failures, in the order given,
 * unless an error that ends the whole start comes first. The remaining methods read the sessions
 * without changing them.
 */
#include "veltrix/tasks/monitor/line_session.hpp"

#include <algorithm>

#include "veltrix/json/record.hpp"

namespace veltrix::tasks::monitor {

Result<LineSession, rdm::RdmError> LineSession::start_with(
    rdm::Controller& controller, const std::vector<rdm::Uid>& uids,
    const findings::manufacturer_pids::ManufacturerPids& manufacturer_pids,
    const knowledge::quirks::ProfileLibrary& library, const text::Locale& locale, bool sensors) {
  LineSession line;
  for (const rdm::Uid& uid : uids) {
    auto session = MonitorSession::start_with(controller, uid, manufacturer_pids, locale, library);
    if (session) {
      // Sensors are only ever switched off here; otherwise the session's own setting stands.
      if (!sensors) session->watch_sensors = false;
      line.sessions.push_back(std::move(*session));
      continue;
    }
    const auto kind = session.error().kind();
    // These two errors end the start for every fixture: the sessions already opened are dropped
    // with `line`. Other errors cost just the one fixture, which is listed in `failed`.
    if (kind == rdm::RdmError::Kind::Transport || kind == rdm::RdmError::Kind::Cancelled) {
      return std::move(session).error();
    }
    line.failed.emplace_back(uid, std::move(session).error());
  }
  return line;
}

std::vector<rdm::Uid> LineSession::silent_now() const {
  std::vector<rdm::Uid> out;
  for (const auto& s : sessions) {
    // Only the newest sample decides, and a session not yet polled isn't silent.
    if (!s.samples.empty() && !s.samples.back().responded) out.push_back(s.uid);
  }
  return out;
}

std::vector<rdm::Uid> LineSession::uids() const {
  std::vector<rdm::Uid> out;
  for (const auto& s : sessions) out.push_back(s.uid);
  return out;
}

LineSummary LineSession::summary() const {
  LineSummary out;
  for (const auto& s : sessions) out.fixtures.push_back(s.summary());
  if (!out.fixtures.empty()) {
    // Seeded from the first fixture because a minimum taken against a default of 0 would stay 0.
    // Fixtures running 1000 to 5000 and 1200 to 6000 give 1000, 6000 and a duration of 5000.
    out.started_ms = out.fixtures.front().started_ms;
    out.ended_ms = out.fixtures.front().ended_ms;
    for (const auto& f : out.fixtures) {
      out.started_ms = std::min(out.started_ms, f.started_ms);
      out.ended_ms = std::max(out.ended_ms, f.ended_ms);
      out.worst = std::max(out.worst, f.worst);
    }
  }
  out.duration_ms = out.ended_ms > out.started_ms ? out.ended_ms - out.started_ms : 0;
  // Polls and events are the line's own, not sums over the fixtures.
  out.polls = polls;
  out.events = events;
  out.silent_now = silent_now();
  return out;
}

}  // namespace veltrix::tasks::monitor
