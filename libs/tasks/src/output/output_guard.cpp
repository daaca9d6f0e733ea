/*
 * Ends the DMX output that came up during a task, leaving alone a hold that was already there when
 * the guard was made.
 */
#include "veltrix/tasks/output/output_guard.hpp"

namespace veltrix::tasks::output {

OutputGuard::OutputGuard(rdm::Controller& controller, std::optional<state::running::TaskGuard> task)
    : controller_(&controller),
      task_(std::move(task)),
      held_before_(controller.transport().held_dmx().has_value()) {}

void OutputGuard::end() noexcept {
  if (ended_) return;
  // Set before the work, so a second call does nothing.
  ended_ = true;
  bool still_on = false;
  try {
    auto& line = controller_->transport();
    if (!held_before_ && line.held_dmx()) {
      (void)controller_->stop_dmx();  // a failure shows in what the line still holds
      still_on = line.held_dmx().has_value();
    }
  } catch (...) {
    still_on = true;  // nothing says the output came down
  }
  if (still_on && task_) std::move(*task_).keep();
  task_.reset();
}

// Marks the guard as ended, so a later `end` leaves the output up; the task now belongs to the
// caller.
std::optional<state::running::TaskGuard> OutputGuard::keep_output() && {
  ended_ = true;
  return std::exchange(task_, std::nullopt);
}

}  // namespace veltrix::tasks::output
