#pragma once
// output::OutputGuard: the DMX output a task puts on a line, tied to the
// task's running-task entry so that both end together on every way out of
// the task: a return, a refusal or an exception thrown by anything below it.
// Ending, it stops the line's output when the line held no frame as the
// guard was made and holds one now (the frame is the task's), then ends the
// entry. The entry stays while a frame of the task is still held (the stop
// failed), so that recovery finds what was left on; an entry ended while an
// exception unwinds stays as a crash leaves it (state::running::TaskGuard).
//
//   OutputGuard ours(controller, marking.begin(TaskKind::Load, uid, std::nullopt));
//   ... put levels up, poll them ...
//   ours.end();  // or let it go
//
// Make the guard before the output goes up and with the entry already begun,
// so that output of the task is never on without its entry.

#include <optional>
#include <utility>

#include "veltrix/state/running/marker.hpp"
#include "veltrix/rdm/controller.hpp"

namespace veltrix::tasks::output {

class OutputGuard {
 public:
  // Notes whether the line holds a frame now; `task` may be none (no marker).
  OutputGuard(rdm::Controller& controller, std::optional<state::running::TaskGuard> task);
  OutputGuard(const OutputGuard&) = delete;
  OutputGuard& operator=(const OutputGuard&) = delete;
  ~OutputGuard() { end(); }

  // Whether the line held a frame when the guard was made (not the task's).
  bool held_before() const { return held_before_; }

  // Ends the task's output, then its entry; later calls do nothing. Never
  // throws: a stop that fails or throws leaves the entry in place.
  void end() noexcept;

  // For output meant to outlast the guard (a hold the technician ends
  // later): nothing is stopped, and the entry goes to the caller.
  std::optional<state::running::TaskGuard> keep_output() &&;

 private:
  rdm::Controller* controller_;
  std::optional<state::running::TaskGuard> task_;
  bool held_before_ = false;
  bool ended_ = false;
};

}  // namespace veltrix::tasks::output
