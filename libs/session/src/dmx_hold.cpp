// Session: holding DMX levels on the line, stopping them, and noticing that
// the line's output ended without the bench ending it.
#include "veltrix/tasks/output/hold.hpp"
#include "veltrix/tasks/output/output_guard.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace output = tasks::output;
namespace text = veltrix::text;

output::HoldReport Session::hold_dmx(const output::HoldPlan& plan) {
  auto held = core_->hold_controller();
  if (core_->is_released())
    throw Error::failed("Veltrix is closing and has taken its output off the line; nothing more is sent");
  const auto locale = core_->settings->locale.get();
  const auto models = profile_library();
  std::lock_guard task(output_task_lock);
  // The hold's entry is written before its output goes up, and a hold that
  // fails or throws takes down what it put up, with the entry.
  std::optional<state::running::TaskGuard> entry;
  if (!output_task && core_->marking) {
    // A marker that cannot be written leaves the hold unmarked.
    if (auto guard = core_->marking->begin(state::running::TaskKind::Output, plan.fixture, std::nullopt))
      entry.emplace(std::move(*guard));
  }
  output::OutputGuard ours(*held, std::move(entry));
  auto report = output::hold(*held, plan, models, *locale);
  if (!report) {
    ours.end();
    throw to_error(report.error());
  }
  if (auto kept = std::move(ours).keep_output()) output_task.emplace(std::move(*kept));
  return std::move(*report);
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

std::string Session::stop_dmx() {
  std::string said;
  {
    auto held = core_->hold_controller();
    const auto locale = core_->settings->locale.get();
    said = value_or_throw(output::stop(*held, *locale)).text();
    // The output task's entry goes only once the output has ended.
    std::lock_guard task(output_task_lock);
    output_task.reset();
  }
  return said;
}

std::optional<std::string> Session::dmx_ended() {
  std::optional<text::Sentence> said;
  {
    auto held = core_->hold_controller();
    const auto locale = core_->settings->locale.get();
    auto& line = held->transport();
    if (line.held_dmx()) return std::nullopt;
    const auto why = line.dmx_ended();
    if (!why) return std::nullopt;
    said.emplace(text::Message("dmx-taken").arg("error", *why), *locale);
  }
  {
    std::lock_guard task(output_task_lock);
    output_task.reset();
  }
  return said->text();
}

}  // namespace veltrix::session
