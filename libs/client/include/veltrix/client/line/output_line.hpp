#pragma once
// OutputLine: what a line sends its units: identify, identify walks, DMX
// output, channel walks and sweeps across personalities. One face of
// LineClient, which says how its calls run and fail.

#include <QtCore/QFuture>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/client/line/task_requests.hpp"
#include "veltrix/session/mode_sweep.hpp"
#include "veltrix/tasks/identify/identify_walk.hpp"
#include "veltrix/tasks/identify/unlabelled.hpp"
#include "veltrix/tasks/output/hold_report.hpp"
#include "veltrix/tasks/scan/failed_fixture.hpp"
#include "veltrix/tasks/sweep/sweep_progress.hpp"
#include "veltrix/tasks/sweep/sweep_record.hpp"
#include "veltrix/tasks/walk/walk_plan.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/tasks/walk/walk_view.hpp"

namespace veltrix::client {

class OutputLine {
 public:
  // --- at once
  virtual void cancel_sweep() = 0;
  virtual std::optional<tasks::sweep::SweepProgress> sweep_progress() = 0;

  // --- queued: identify and identify walks
  virtual QFuture<bool> identify_lit(const std::string& uid) = 0;
  virtual QFuture<void> set_identify_lit(const std::string& uid, bool lit) = 0;
  virtual QFuture<tasks::identify::UnlabelledReport> identify_unlabelled(
      const std::vector<std::string>& uids) = 0;
  virtual QFuture<void> identify_walk_start(const std::vector<std::string>& uids) = 0;
  virtual QFuture<tasks::identify::WalkStep> identify_walk_step() = 0;
  virtual QFuture<std::vector<tasks::scan::FailedFixture>> identify_walk_stop() = 0;

  // --- queued: DMX output
  virtual QFuture<bool> can_send_dmx() = 0;
  // See hold_plan for the arguments.
  virtual QFuture<tasks::output::HoldReport> hold_dmx(
      const std::optional<std::string>& fixture, std::optional<std::int64_t> all,
      const LevelPairs& levels, std::optional<std::pair<std::int64_t, std::int64_t>> placed,
      std::optional<std::int64_t> slots) = 0;
  virtual QFuture<std::optional<tasks::output::HoldReport>> held_dmx() = 0;
  virtual QFuture<std::optional<std::string>> dmx_ended() = 0;
  virtual QFuture<std::string> stop_dmx() = 0;

  // --- queued: channel walks
  // Walks the unit laid out from its cached snapshot.
  virtual QFuture<tasks::walk::WalkPlan> channel_walk_start(const std::string& uid,
                                                            bool full_frame) = 0;
  virtual QFuture<tasks::walk::WalkView> channel_walk_show(std::int64_t channel,
                                                           std::int64_t step) = 0;
  virtual QFuture<void> channel_walk_mark(std::int64_t channel, tasks::walk::Verdict verdict,
                                          const std::optional<std::string>& note) = 0;
  virtual QFuture<std::optional<tasks::walk::WalkRecord>> channel_walk_finish() = 0;

  // --- queued: sweeps across personalities
  // Holds the line for the whole sweep (cancel_sweep stops it).
  virtual QFuture<tasks::sweep::SweepRecord> sweep(
      const std::string& uid, const std::vector<std::int64_t>& personalities,
      tasks::sweep::SweepCheck check, std::int64_t seconds) = 0;
  // The step-by-step sweep: started with 0 seconds, entered mode by mode,
  // finished.
  virtual QFuture<session::ModeSweepStart> mode_sweep_start(
      const std::string& uid, const std::vector<std::int64_t>& personalities,
      tasks::sweep::SweepCheck check) = 0;
  virtual QFuture<std::optional<session::ModeSweepStep>> mode_sweep_enter() = 0;
  virtual QFuture<std::optional<tasks::sweep::SweepRecord>> mode_sweep_finish() = 0;

 protected:
  OutputLine() = default;
  ~OutputLine() = default;
};

}  // namespace veltrix::client
