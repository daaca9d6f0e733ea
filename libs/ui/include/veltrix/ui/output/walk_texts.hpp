#pragma once
// The channel walk sheet's texts, each a pure function of the walk (or the
// sweep hosting it) it is given: a channel's display name, where the channel
// up lands on the line, what the other channels do meanwhile, the channels
// held with it, the look of a verdict, the sweep line and footer, and the
// summary's count line and per-channel note. The sheet only lays them out.

#include <QtCore/QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/appmodel/states/sweep_state.hpp"
#include "veltrix/tasks/walk/walk_plan.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/tasks/walk/walk_view.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {

// The name as it is (an empty one stays empty), else "Channel {n}".
QString channel_name(const std::optional<std::string>& name, int channel);

// "Fixture channel {n}", with " · DMX {slot}" when the hold knows the start
// address: the slot the channel lands on.
QString landing_line(const tasks::walk::WalkView& view);

// What every other channel does, and where this one goes when the walk moves on.
QString rest_line(const tasks::walk::WalkChannel& channel);

// "{name} at {value}" for each, joined as the locale joins an and-list.
QString held_with(const std::vector<tasks::walk::HeldWith>& held);

// "{value} · {meaning}" of a level with a meaning; empty without one.
QString level_meaning(const tasks::walk::WalkLevel& level);

// How a verdict shows in the list and the summary: its symbol, its colour
// (none: the tertiary text) and what a screen reader says.
struct VerdictLook {
  QString symbol;
  QColor colour;
  QString spoken;
};
VerdictLook verdict_look(const std::optional<tasks::walk::Verdict>& verdict, const QPalette& palette);

// "Mode sweep: personality {mode}, {walked so far} of {picked}"; empty
// unless a mode of the sweep is entered.
QString sweep_line(const appmodel::SweepState& sweep);

// The footer's explanation: inside a sweep, else by whether every channel is marked.
QString walk_footer_text(bool in_sweep, bool all_marked);
// The sweep's default button: "Next Mode" until the last picked mode, then "Finish Sweep".
QString sweep_advance_title(const appmodel::SweepState& sweep);

// "{p} passed, {f} failed, {s} skipped, {n} not checked".
QString walk_summary_line(const tasks::walk::WalkRecord& record);

// The note of a filed channel, then in parentheses what it was held with
// (only once marked) and the levels never shown; either part alone without a
// note; empty when there is nothing to say.
QString walk_summary_note(const tasks::walk::WalkedChannel& channel);

}  // namespace veltrix::ui
