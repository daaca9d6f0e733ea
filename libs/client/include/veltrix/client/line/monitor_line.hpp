#pragma once
// MonitorLine: the monitor of one unit or of the whole line, and the load
// test it runs. One face of LineClient, which says how its calls run and
// fail.

#include <QtCore/QFuture>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/client/line/snapshot_cache.hpp"
#include "veltrix/client/line/task_requests.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/session/line_start.hpp"
#include "veltrix/session/monitor_poll.hpp"
#include "veltrix/tasks/load/load_hold.hpp"
#include "veltrix/tasks/load/load_planned.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/tasks/monitor/line_session.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"

namespace veltrix::client {

class MonitorLine {
 public:
  // --- at once
  virtual void cancel_poll() = 0;

  // --- queued
  // The unit's opening snapshot, cached.
  virtual QFuture<SnapshotCache::Snapshot> monitor_start(const std::string& uid) = 0;
  // Every baseline cached under its own UID.
  virtual QFuture<session::LineStart> monitor_start_line(const std::vector<std::string>& uids,
                                                         bool sensors) = 0;
  // One round of the monitor, of one unit or of the line (one engine poll
  // answers both).
  virtual QFuture<session::MonitorPoll> monitor_poll() = 0;
  virtual QFuture<tasks::monitor::SessionSummary> monitor_summary() = 0;
  virtual QFuture<tasks::monitor::LineSummary> monitor_line_summary() = 0;
  virtual QFuture<void> monitor_stop() = 0;
  virtual QFuture<std::vector<rdm::Uid>> monitor_uids() = 0;
  virtual QFuture<std::optional<rdm::Uid>> monitor_uid() = 0;
  virtual QFuture<bool> monitor_active() = 0;
  // An assistant's monitor call holds this line's watch.
  virtual QFuture<bool> monitor_is_agents() = 0;
  virtual QFuture<tasks::load::LoadPlanned> monitor_load_plan(std::int64_t level,
                                                              std::int64_t seconds,
                                                              const LevelPairs& slots) = 0;
  virtual QFuture<tasks::load::LoadHold> monitor_load_start(std::int64_t level,
                                                            std::int64_t seconds,
                                                            const LevelPairs& slots) = 0;
  virtual QFuture<std::optional<tasks::load::LoadHold>> monitor_load() = 0;
  virtual QFuture<std::optional<tasks::load::LoadReport>> monitor_load_stop() = 0;

 protected:
  MonitorLine() = default;
  ~MonitorLine() = default;
};

}  // namespace veltrix::client
