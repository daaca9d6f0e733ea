// Session: holding DMX levels on the line.
#include "veltrix/diagnostics/output/hold.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace output = diagnostics::output;

output::HoldReport Session::hold_dmx(const output::HoldPlan& plan) {
  auto held = core_->hold_controller();
  if (core_->is_released())
    throw Error::failed("Veltrix is closing and has taken its output off the line; nothing more is sent");
  const auto locale = core_->settings->locale.get();
  const auto models = profile_library();
  auto report = value_or_throw(output::hold(*held, plan, models, *locale));
  std::lock_guard task(output_task_lock);
  if (!output_task && core_->marking) {
    // A marker that cannot be written leaves the hold unmarked.
    if (auto guard = core_->marking->begin(diagnostics::running::TaskKind::Output, plan.fixture, std::nullopt))
      output_task.emplace(std::move(*guard));
  }
  return report;
}

std::optional<output::HoldReport> Session::held_dmx() {
  auto held = core_->hold_controller();
  const auto locale = core_->settings->locale.get();
  const auto frame = held->transport().held_dmx();
  if (!frame) return std::nullopt;
  output::HoldReport report;
  const auto levels = frame->levels();
  for (std::size_t slot = 0; slot < levels.size(); ++slot)
    if (levels[slot] != 0)
      report.channels.push_back({static_cast<std::uint16_t>(slot + 1), std::nullopt, levels[slot]});
  report.slots = static_cast<std::uint16_t>(frame->length());
  report.summary = output::summarise(std::nullopt, report.channels, *locale);
  return report;
}

}  // namespace veltrix::session
