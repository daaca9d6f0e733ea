#pragma once
// LineSession: one MonitorSession per unit of a line, with the line's events
// (unit in front) and its completed rounds, and its summary (LineSummary,
// in line_summary.hpp). Its users drive the rounds (poll every session once, in order, then append the
// round's events and count it) and keep each unit's journal.
//
//   auto line = LineSession::start_with(controller, uids, tables, models, locale, false);
//   for (auto& s : line->sessions) ... s.poll(controller) ...
//   auto summary = line->summary();

#include <cstdint>
#include <utility>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/tasks/poll/event.hpp"
#include "veltrix/tasks/monitor/line_summary.hpp"
#include "veltrix/tasks/monitor/monitor_session.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::monitor {

struct LineSession {
  std::vector<MonitorSession> sessions;  // the units started, in the order given
  std::vector<poll::LineEvent> events;         // every unit's events, round by round
  std::uint64_t polls = 0;               // completed rounds
  std::vector<std::pair<rdm::Uid, rdm::RdmError>> failed;  // units whose start failed

  // Starts a session on each unit in order (each with its own copy of the
  // tables and locale; sensors switched off unless `sensors`). A unit whose
  // start fails goes to `failed`; a transport failure or a cancellation ends
  // the whole start with that error.
  static Result<LineSession, rdm::RdmError> start_with(
      rdm::Controller& controller, const std::vector<rdm::Uid>& uids,
      const findings::manufacturer_pids::ManufacturerPids& manufacturer_pids,
      const knowledge::quirks::ProfileLibrary& library, const text::Locale& locale, bool sensors);

  // The units whose latest poll went unanswered, in session order.
  std::vector<rdm::Uid> silent_now() const;
  // Every session's unit, in order.
  std::vector<rdm::Uid> uids() const;
  LineSummary summary() const;
};

}  // namespace veltrix::tasks::monitor
