// Opening a line plan: whether one may open, reading the chosen units of the
// line for it, reading them again while it is open, and the engine's check
// of the plan as edited. The check works on what was read and sends nothing
// on the line, so it is asked directly on the GUI thread.

#include <qcoro/qcorofuture.h>

#include <algorithm>

#include "answer_while.hpp"
#include "failure_text.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/sheet_opening.hpp"
#include "veltrix/client/line/plan_line.hpp"
#include "monitor/monitor_running.hpp"

namespace veltrix::appmodel {

namespace {

using tasks::edit::plan::LineUnit;

// `units` in the order of `order`, stable. The first of `order` ranks
// `first_rank`, the next one more; a unit not in it ranks 0.
std::vector<LineUnit> in_order(std::vector<LineUnit> units, const std::vector<std::string>& order,
                               std::ptrdiff_t first_rank) {
  auto position = [&](const LineUnit& unit) {
    auto at = std::find(order.begin(), order.end(), unit.uid.to_string());
    return at == order.end() ? std::ptrdiff_t{0} : first_rank + (at - order.begin());
  };
  std::stable_sort(units.begin(), units.end(),
                   [&](const LineUnit& a, const LineUnit& b) { return position(a) < position(b); });
  return units;
}

// The re-check after a read: the plan open is still the opening that asked
// (not closed and opened again meanwhile, nor another universe's).
SheetCheck plan_of(const PlanModel& plans, std::uint64_t opening) {
  return [&plans, opening] { return plans.line_plan() && plans.line_plan()->opening == opening; };
}

}  // namespace

bool PlanModel::can_plan_line(std::optional<std::uint16_t> universe) const {
  if (line_plan()) return false;
  if (core_facts_.busy() || monitor_.under_load()) return false;
  if (output_facts_.dmx_held()) return false;
  if (output_facts_.channel_walk_open()) return false;
  if (monitor_running(monitor_)) return false;
  if (output_facts_.sweep_open()) return false;
  std::vector<std::string> uids;
  for (const Fixture& row : actions_.fixtures_on_universe(universe)) uids.push_back(row.uid);
  return !readings_.chosen(uids).empty();
}

bool PlanModel::can_show_line_plan(std::optional<std::uint16_t> universe) const {
  if (!line_plan()) return can_plan_line(universe);
  return line_plan()->universe == universe;
}

void PlanModel::show_line_plan(std::optional<std::uint16_t> universe) {
  if (!line_plan()) {
    open_line_plan(universe);
  } else if (line_plan()->universe == universe) {
    set_line_plan_window_request(line_plan_window_request() + 1);
  }
}

LineClientPtr PlanModel::plan_client(std::optional<std::uint16_t> universe) const {
  return actions_.client_for_universe(universe);
}

void PlanModel::open_line_plan(std::optional<std::uint16_t> universe,
                               std::optional<tasks::edit::plan::Plan> put_back) {
  LineOf<client::PlanLine> line = plan_client(universe);
  if (!can_plan_line(universe) || !line) return;
  std::vector<std::string> all;
  for (const Fixture& row : actions_.fixtures_on_universe(universe)) all.push_back(row.uid);
  const std::vector<std::string> uids = readings_.chosen(all);

  LinePlanState fresh;
  fresh.universe = universe;
  fresh.left_alone = static_cast<std::int64_t>(all.size() - uids.size());
  fresh.putting_back = put_back.has_value();
  fresh.opening = next_sheet_opening();
  set_line_plan(fresh);
  set_line_plan_window_request(line_plan_window_request() + 1);

  actions_.run(
      [this, line, uids, put_back, opening = fresh.opening]() -> QCoro::Task<> {
        ModelGuard held = actions_.guard();
        // Closed meanwhile, or replaced by another opening: not ours.
        auto reading = answer_while(held, line->plan_line(uids), plan_of(*this, opening));
        std::optional<std::vector<LineUnit>> read = co_await reading;
        if (!read) co_return;
        LinePlanState plan = *line_plan();
        plan.line = *read;
        plan.units = in_order(std::move(*read), uids, 0);
        if (put_back)
          for (const auto& row : put_back->rows) {
            const std::string uid = row.uid.to_string();
            if (row.dmx_address) plan.addresses[uid] = std::to_string(*row.dmx_address);
            if (row.personality) plan.modes[uid] = *row.personality;
          }
        set_line_plan(plan);
        recheck_line_plan();
        plan = *line_plan();
        plan.phase = put_back ? LinePlanState::Phase::Confirming : LinePlanState::Phase::Editing;
        set_line_plan(plan);
      },
      [this, opening = fresh.opening] {
        // Reading failed: the plan closes (unless another opened meanwhile).
        if (line_plan() && line_plan()->opening == opening) set_line_plan(std::nullopt);
      });
}

QCoro::Task<> PlanModel::reread_line_plan() {
  if (!line_plan()) co_return;
  const LinePlanState::Phase phase = line_plan()->phase;
  if (phase != LinePlanState::Phase::Editing && phase != LinePlanState::Phase::Confirming)
    co_return;
  const std::optional<std::uint16_t> universe = line_plan()->universe;
  const std::uint64_t opening = line_plan()->opening;
  LineOf<client::PlanLine> line = plan_client(universe);
  if (!line) co_return;
  std::vector<std::string> order;
  for (const LineUnit& unit : line_plan()->units) order.push_back(unit.uid.to_string());

  ModelGuard held = actions_.guard();
  auto reading = answer_while(held, line->plan_line(order), plan_of(*this, opening));
  std::optional<std::vector<LineUnit>> read = co_await reading;
  if (!read) co_return;
  LinePlanState plan = *line_plan();
  plan.line = *read;
  plan.units = in_order(std::move(*read), order, 1);  // rows count from 1; a new unit goes first
  set_line_plan(plan);
  recheck_line_plan();
}

void PlanModel::recheck_line_plan() {
  if (!line_plan()) return;
  LineOf<client::PlanLine> line = plan_client(line_plan()->universe);
  if (!line) return;
  LinePlanState plan = *line_plan();
  try {
    plan.checked = line->plan_check(plan.line, plan.plan());
    plan.problem.reset();
  } catch (...) {
    // The window shows why; the last good check stays.
    plan.problem = failure_text(core_facts_.temperature_unit(), std::current_exception());
  }
  set_line_plan(plan);
}

}  // namespace veltrix::appmodel
