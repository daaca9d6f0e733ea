/*
 * Carries a scripted line plan from opening to putting the line back. The step opens the plan for
 * a universe, waits until it has been read, then has arrange turn one half of the scripted text
 * into planned addresses, modes and moves on the PlanModel. The other half, the action, decides
 * how far the step goes on: review, apply, put back. Any wait that yields false ends the step
 * where it stands.
 */
#include "veltrix/ui/startup/plan_steps.hpp"

#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/ui/startup/step_waits.hpp"

namespace veltrix::ui {
namespace {

using namespace std::chrono_literals;
using appmodel::LinePlanState;
using appmodel::PlanModel;
using tasks::edit::plan::LineUnit;

// Writes one planned address and has the plan checked again.
void plan_address(PlanModel& planner, const LineUnit& unit, const std::string& address) {
  planner.type_plan_address(unit.uid.to_string(), address);
}

// Lays the units end to end from address 1, in list order. Footprints 10, 0, 6 and 4 give 1,
// nothing, 11 and 17.
void sequence(PlanModel& planner, const std::vector<LineUnit>& units) {
  int next = 1;
  for (const LineUnit& unit : units) {
    int footprint = unit.footprint;
    // The footprint of the unit's current personality wins over the unit's own; the latter stays
    // when that personality is not listed or has no footprint.
    for (const auto& choice : unit.personalities)
      if (choice.number == unit.personality) {
        if (choice.footprint) footprint = *choice.footprint;
        break;
      }
    if (footprint == 0) continue;
    plan_address(planner, unit, std::to_string(next));
    next += footprint;
  }
}

// The nudge names no unit, so the selection has to be made first.
void pick_up_and_move_down(PlanModel& planner, const LineUnit& unit) {
  planner.select_plan_unit(unit.uid.to_string(), false);
  planner.nudge_plan_unit(appmodel::MapMove::Direction::Down, false, nullptr);
}

// A word that matches none of these leaves the plan as it was opened.
void arrange(PlanModel& planner, const QString& word, const std::vector<LineUnit>& units) {
  const bool laid_out = word == QLatin1String("sequence") || word == QLatin1String("reflow") ||
                        word == QLatin1String("stack") || word == QLatin1String("stackheld") ||
                        word == QLatin1String("held");
  if (laid_out) sequence(planner, units);
  if (word == QLatin1String("overlap") && units.size() >= 2)
    plan_address(planner, units[1], std::to_string(units[0].address));
  if (word == QLatin1String("reflow") && !units.empty() && units[0].personalities.size() >= 2) {
    planner.reflow_plan_modes(true);
    planner.choose_plan_mode(units[0].uid.to_string(), units[0].personalities.front().number, nullptr);
  }
  if ((word == QLatin1String("stack") || word == QLatin1String("stackheld")) && units.size() >= 3)
    if (const auto& plan = planner.line_plan()) {
      // Looked up in the live plan, because the copied unit still has the address from before
      // sequence ran. With footprints 10, 6 and 4 the third unit moves from 17 onto the second's
      // 11.
      auto second = plan->addresses.find(units[1].uid.to_string());
      if (second != plan->addresses.end()) plan_address(planner, units[2], second->second);
    }
  if (word == QLatin1String("stackheld") && units.size() >= 3)
    pick_up_and_move_down(planner, units[1]);
  if (word == QLatin1String("held") && units.size() >= 3) pick_up_and_move_down(planner, units[2]);
}

QCoro::Task<> line_plan_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  auto idle = clock.until(
      [&clock] {
        return !clock.facts()->busy() && !clock.readings()->scanning() &&
               clock.readings()->reading().empty() && !clock.facts()->fixtures().empty();
      },
      100ms);
  if (!co_await idle) co_return;
  const PlanValue words = plan_value(context.value);

  const appmodel::CoreFacts& facts = *clock.facts();
  // The universe selected in the model comes first, then that of the selected fixture; with
  // neither it stays empty.
  std::optional<std::uint16_t> universe = clock.actions()->selected_universe();
  if (!universe && facts.selected_uid())
    for (const auto& fixture : facts.fixtures())
      if (fixture.uid == *facts.selected_uid()) {
        universe = fixture.universe;
        break;
      }
  clock.plan_model()->open_line_plan(universe);
  // A plan that has gone away also ends this wait, hence the check for it below.
  auto read = clock.until(
      [&clock] {
        const PlanModel& plan = *clock.plan_model();
        return !plan.line_plan() || plan.line_plan()->phase != LinePlanState::Phase::Reading;
      },
      100ms);
  if (!co_await read) co_return;
  if (!clock.plan_model()->line_plan()) co_return;
  // A copy, since arrange changes the plan while it goes through the units.
  const std::vector<LineUnit> units = clock.plan_model()->line_plan()->units;
  arrange(*clock.plan_model(), words.arrangement, units);

  // "open" stops at the arranged plan, "apply" and "putback" send it, and any other action stops
  // after the review.
  if (words.action == QLatin1String("open")) co_return;
  auto paused = clock.sleep(300ms);
  if (!co_await paused) co_return;
  clock.plan_model()->review_line_plan();
  if (words.action != QLatin1String("apply") && words.action != QLatin1String("putback")) co_return;
  auto before_send = clock.sleep(500ms);
  if (!co_await before_send) co_return;
  clock.plan_model()->apply_line_plan();
  if (words.action != QLatin1String("putback")) co_return;
  auto sent = clock.until(
      [&clock] {
        const PlanModel& plan = *clock.plan_model();
        return plan.line_plan() && plan.line_plan()->phase == LinePlanState::Phase::Done &&
               !clock.facts()->busy();
      },
      100ms);
  if (!co_await sent) co_return;
  clock.plan_model()->put_line_back(universe);
}

}  // namespace

// Splits at the first colon: "apply:stack" gives apply and stack. Without a colon the text is an
// arrangement to open, so "overlap" gives open and overlap, except for "putback", which sequences
// the line first.
PlanValue plan_value(const QString& value) {
  const qsizetype colon = value.indexOf(QLatin1Char(':'));
  if (colon >= 0) return {value.left(colon), value.mid(colon + 1)};
  if (value == QLatin1String("putback")) return {QStringLiteral("putback"), QStringLiteral("sequence")};
  return {QStringLiteral("open"), value};
}

void add_plan_steps(ScriptSteps& steps) {
  steps.add("VELTRIX_AUTO_LINE_PLAN", step_body<line_plan_step>());
}

}  // namespace veltrix::ui
