#pragma once
// LineClient: the application's client of one line (a USB DMX widget, the
// simulated line, replayed wire logs, or one universe of a rig). The model
// calls nothing else to reach a line. Implemented on a session::Session
// (SessionLineClient) and by the tests' fake.
//
// Two kinds of members:
// - queued: they return a QFuture and run one at a time on the line's own
//   serial executor, off the GUI thread; a long one (a discovery, a
//   snapshot, a sweep) holds the line until it ends, and every later one
//   waits. Failures arrive as ClientError.
// - at once: the stop, cancel and progress calls, the chosen set and the
//   widget check run on the caller's thread, from any thread, and never wait
//   for the executor, so the GUI can watch and stop the very call that
//   holds the line. The engine keeps what they touch behind its own locks.
//
// What never fails, and what it gives instead:
//   stop_discovery, cancel_*     nothing (they only set a flag)
//   release_line                 the texts of what did not end cleanly
//   *_progress, plan_put_back    none when nothing runs
//   is_chosen                    true when the engine cannot tell
//   agent_drive_active, universe plain reads
//   keep_wire_log                the line's log (it cannot fail)
// set_chosen and check_widget fail with ClientError.

#include <QtCore/QFuture>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/client/line/snapshot_cache.hpp"
#include "veltrix/diagnostics/edit/plan/plan.hpp"
#include "veltrix/diagnostics/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/diagnostics/sweep/sweep_progress.hpp"
#include "veltrix/rdm/universe.hpp"
#include "veltrix/session/plan_progress.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::client {

class LineClient {
 public:
  virtual ~LineClient() = default;

  // --- at once
  virtual void stop_discovery() = 0;
  virtual void cancel_snapshot() = 0;
  virtual void cancel_sweep() = 0;
  virtual void cancel_plan() = 0;
  virtual void cancel_poll() = 0;
  virtual void cancel_agent_drive() = 0;
  // Stops everything that holds the line (monitor, sweep, walks, output).
  virtual std::vector<std::string> release_line() = 0;
  virtual std::optional<session::DiscoverProgress> discovery_progress() = 0;
  virtual std::optional<diagnostics::sweep::SweepProgress> sweep_progress() = 0;
  virtual std::optional<session::PlanProgress> plan_progress() = 0;
  virtual std::optional<diagnostics::edit::plan::Plan> plan_put_back() = 0;
  virtual bool agent_drive_active() = 0;
  // The rig universe this line is; none for a single line.
  virtual std::optional<rdm::PortAddress> universe() = 0;
  virtual bool is_chosen(const std::string& uid) = 0;
  virtual void set_chosen(const std::vector<std::string>& uids, bool chosen) = 0;
  // Fails "widget-gone" (a widget error) once the widget's port is gone.
  virtual void check_widget() = 0;
  // The line's wire log, which stays readable after the line is let go.
  virtual std::shared_ptr<session::WireLog> keep_wire_log() = 0;

  // --- queued
  // Reads the unit and, once read, keeps it in the snapshot cache.
  virtual QFuture<SnapshotCache::Snapshot> snapshot(const std::string& uid) = 0;

  // The line's snapshot cache (a rig's lines share one).
  virtual const std::shared_ptr<SnapshotCache>& snapshots() const = 0;
};

}  // namespace veltrix::client
