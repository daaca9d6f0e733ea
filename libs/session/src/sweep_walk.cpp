// Session: the channel walk of each mode of a step-by-step walk sweep. The
// walk lives in the session's walk slot like the technician's own, marked
// as the sweep's, and is filed into the sweep's column, never on its own.

#include "veltrix/knowledge/quirks/profile_slots.hpp"
#include "veltrix/tasks/walk/channel_walk.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace sweep = tasks::sweep;
namespace text = veltrix::text;
namespace walk = tasks::walk;

bool Session::sweep_walk_open() { return channel_walk_uid().has_value(); }

void Session::close_sweep_walk(sweep::ModeSweep& sweep) { end_sweep_walk(sweep); }

std::optional<walk::WalkPlan> Session::open_sweep_walk(sweep::ModeSweep& sweep, const text::Locale& locale) {
  const auto& report = sweep.last_report();
  if (!report || sweep.columns().empty()) return std::nullopt;
  const std::uint8_t number = sweep.columns().back().personality;
  const auto slots = knowledge::quirks::profile_slots(*report, core_->models(), locale);
  walk::WalkPlan plan = walk::walk_plan(*report, slots, locale);
  auto started = walk::ChannelWalk::create(plan, report->taken_at_unix_ms, *core_->clock);
  if (!started) {
    // Shows in the filed record's column, not in the answer of this step.
    sweep.record_check_failed(text::Sentence(
        text::Message("sweep-walk-not-run").arg("number", number).arg("error", started.error().message()), locale));
    return std::nullopt;
  }
  start_sweep_walk(std::move(*started));
  return plan;
}

}  // namespace veltrix::session
