#pragma once
// RecoveryLine: work an earlier run left unfinished, taken up on a line: a
// channel walk resumed, a sweep's units put back. One face of LineClient,
// which says how its calls run and fail.

#include <QtCore/QFuture>
#include <vector>

#include "veltrix/session/recovery.hpp"
#include "veltrix/session/walk_resumed.hpp"
#include "veltrix/state/running/running_file.hpp"
#include "veltrix/tasks/edit/edit_report.hpp"

namespace veltrix::client {

class RecoveryLine {
 public:
  // --- queued
  virtual QFuture<session::WalkResumed> channel_walk_resume(
      const session::InterruptedRun& run, const state::running::Task& task) = 0;
  virtual QFuture<std::vector<tasks::edit::EditReport>> recover_sweep(
      const session::InterruptedRun& run, const state::running::Task& task) = 0;

 protected:
  RecoveryLine() = default;
  ~RecoveryLine() = default;
};

}  // namespace veltrix::client
