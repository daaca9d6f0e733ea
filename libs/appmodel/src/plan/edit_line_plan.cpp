// Editing an open line plan: selecting a unit with its stack, moving the
// held block by drag, arrow key or flush against its neighbour, and choosing
// personalities (moving the units after the unit when reflow is on). Every
// change ends with the engine's check, so the window always shows the plan
// as the engine judges it; moves are spoken for screen readers.

#include <QtCore/QStringList>
#include <algorithm>

#include "failure_text.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/plan/map_steps.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/client/line/plan_line.hpp"

namespace veltrix::appmodel {

namespace {

using Phase = LinePlanState::Phase;

// Edits work on a copy of the open plan and put it back whole with set_line_plan. Selecting a unit
// records the held block and the fields it had then, and the first nudge afterwards registers
// those fields as the undo step. Nudges go through move_plan_unit, which writes the addresses and
// asks for the check; drop_plan_unit ends a drag by registering undo from the fields its caller
// kept and taking a fresh hold. Choosing a personality changes one mode, or takes over the
// addresses and modes the reflow returns.
bool contains(const std::vector<std::string>& uids, const std::string& uid) {
  return std::find(uids.begin(), uids.end(), uid) != uids.end();
}

}  // namespace

void PlanModel::select_plan_unit(const std::optional<std::string>& uid, bool alone) {
  if (!line_plan()) return;
  LinePlanState plan = *line_plan();
  if (!uid) {
    plan.selected.reset();
    plan.held.reset();
    set_line_plan(plan);
    return;
  }
  const std::vector<std::string> block =
      alone ? std::vector<std::string>{*uid} : plan.stack_of(*uid);
  // Selecting the held block again keeps its hold, moved or not.
  if (plan.selected == uid && plan.held && plan.held->uids == block) return;
  plan.selected = uid;
  // The fields are kept as they are now, and the false marks the block as not yet moved, which is
  // what lets the next nudge register an undo step.
  plan.held = LinePlanState::Held{*uid, block, plan.fields(block), false};
  set_line_plan(plan);
}

void PlanModel::move_plan_unit(const std::string& uid, std::int64_t to) {
  if (!line_plan() || line_plan()->phase != Phase::Editing) return;
  LinePlanState plan = *line_plan();
  // An unknown unit, or one already at that address, costs no new check.
  if (!plan.unit(uid) || plan.address_of(uid) == to) return;
  // The block moves along only when the hold was taken on this very unit; any other unit moves
  // alone.
  const std::vector<std::string> moved =
      plan.held && plan.held->uid == uid ? plan.held->uids : std::vector<std::string>{uid};
  // The whole block gets the same address, with no offsets kept: two held units sent to 121 both
  // become "121".
  for (const std::string& each : moved) plan.addresses[each] = std::to_string(to);
  set_line_plan(plan);
  recheck_line_plan();
}

void PlanModel::nudge_plan_unit(MapMove::Direction direction, bool flush, PlanUndoSink* undo) {
  if (!line_plan() || line_plan()->phase != Phase::Editing || !line_plan()->selected) return;
  const LinePlanState& plan = *line_plan();
  const std::string selected = *plan.selected;
  const auto* check = plan.check_of(selected);
  // The step starts from the address the last check resolved, not from the text in the plan, so a
  // unit without a checked target cannot be nudged.
  if (!check || !check->to) return;
  const std::int64_t a = check->to->address;
  const std::vector<std::string> block =
      plan.held ? plan.held->uids : std::vector<std::string>{selected};
  const std::optional<std::uint16_t> footprint = check->to->footprint;

  std::int64_t to = a;
  const bool sideways =
      direction == MapMove::Direction::Left || direction == MapMove::Direction::Right;
  // Flush needs a sideways direction and a known footprint above zero; otherwise the nudge is an
  // ordinary step.
  if (flush && sideways && footprint && *footprint > 0) {
    std::vector<MapMove::Span> others;
    for (const auto& other : plan.checked->units) {
      // The block's own units are left out, or it would be stopped by itself.
      if (contains(block, other.uid.to_string())) continue;
      if (!other.to || !other.to->footprint || *other.to->footprint == 0) continue;
      // Spans include their last slot: address 101 with footprint 20 gives 101 to 120.
      others.emplace_back(other.to->address, other.to->address + *other.to->footprint - 1);
    }
    auto flushed = MapMove::flush(a, a + *footprint - 1, direction, others);
    // With no flush place found the block stays put; it does not fall back to a single step.
    if (!flushed) return;
    to = *flushed;
  } else {
    to = map_stepped(a, direction);
  }
  if (to == a) return;

  // A run of nudges after one selection is one undo step back to where the
  // block was when it was selected.
  if (plan.held && plan.held->uid == selected && !plan.held->moved) {
    // Copied out before the plan is replaced below. The mark is stored before the move, whose own
    // copy of the plan then carries it on.
    const PlanFields was = plan.held->was;
    register_plan_undo(was, undo);
    LinePlanState marked = *line_plan();
    marked.held->moved = true;
    set_line_plan(marked);
  }
  move_plan_unit(selected, to);
  announce_plan_move();
}

void PlanModel::drop_plan_unit(const std::string& uid, const PlanFields& was, PlanUndoSink* undo) {
  if (!line_plan()) return;
  std::optional<std::string> now;
  if (auto entry = line_plan()->addresses.find(uid); entry != line_plan()->addresses.end())
    now = entry->second;
  std::optional<std::string> before;
  if (auto entry = was.find(uid); entry != was.end()) before = entry->second;
  // Addresses are compared as text, and a unit with no entry on either side counts as not moved.
  if (now == before) return;  // the drag ended where it began
  register_plan_undo(was, undo);
  LinePlanState plan = *line_plan();
  const std::vector<std::string> uids =
      plan.held && plan.held->uid == uid ? plan.held->uids : std::vector<std::string>{uid};
  // The new hold starts from the dropped place and is unmoved, so nudges after a drop undo back to
  // the drop, not to where the drag began.
  plan.held = LinePlanState::Held{uid, uids, plan.fields(uids), false};
  set_line_plan(plan);
  announce_plan_move();
}

void PlanModel::choose_plan_mode(const std::string& uid, std::int64_t personality,
                                 PlanUndoSink* undo) {
  if (!line_plan()) return;
  LinePlanState plan = *line_plan();
  LineOf<client::PlanLine> line = plan_client(plan.universe);
  // Without reflow, or with no line to work it out, only this unit's mode changes and the
  // addresses stay.
  if (!plan.reflow || !line) {
    plan.modes[uid] = personality;
    set_line_plan(plan);
    recheck_line_plan();
    return;
  }
  tasks::edit::plan::Plan reflowed;
  try {
    reflowed = line->plan_reflow(plan.line, plan.plan(), uid, personality);
  } catch (...) {
    // A failed reflow leaves addresses and modes untouched; only the problem text is stored.
    plan.problem = failure_text(core_facts_.temperature_unit(), std::current_exception());
    set_line_plan(plan);
    return;
  }
  // Registered before the rows are written in, while the copy still has the old addresses and
  // modes.
  register_plan_fields_undo(plan.addresses, plan.modes, undo);
  for (const auto& row : reflowed.rows) {
    const std::string each = row.uid.to_string();
    // A row changes only what it carries: one with an address but no personality leaves the mode
    // alone.
    if (row.dmx_address) plan.addresses[each] = std::to_string(*row.dmx_address);
    if (row.personality) plan.modes[each] = *row.personality;
  }
  set_line_plan(plan);
  recheck_line_plan();
}

void PlanModel::announce_plan_move(const std::optional<std::vector<std::string>>& uids) {
  if (!line_plan()) return;
  const LinePlanState& plan = *line_plan();
  std::vector<std::string> block;
  if (uids)
    block = *uids;
  else if (plan.held)
    block = plan.held->uids;
  else if (plan.selected)
    block = {*plan.selected};
  // Units named by the caller come first, then the held block, then the selected unit; with none
  // of them nothing is spoken.
  if (block.empty()) return;
  QStringList parts;
  // An empty name or place is left out, so no stray comma is spoken.
  for (const std::string& part : {plan.spoken_name(block), plan.spoken_place(block)})
    if (!part.empty()) parts << QString::fromStdString(part);
  Q_EMIT announce(parts.join(QStringLiteral(", ")));
}

}  // namespace veltrix::appmodel
