/*
 * Answers what a line plan's views ask of a checked plan: which overlaps clash, which units change
 * and whether the plan may go ahead. Clashes feed that last answer, and a row result counts as
 * taken only when Done.
 */
#include "veltrix/client/changes/line_plan.hpp"

#include "veltrix/json/json.hpp"

namespace veltrix::client {

namespace plan = tasks::edit::plan;

std::string model(const plan::LineUnit& unit) {
  const std::string uid = unit.uid.to_string();
  // The UID's text up to its colon, then the decimal model: "7a70:00000001" with model 258 gives
  // "7a70/258".
  return uid.substr(0, uid.find(':')) + "/" + std::to_string(unit.model_id);
}

std::optional<tasks::edit::PersonalityChoice> choice(const plan::LineUnit& unit, int number) {
  for (const auto& listed : unit.personalities) {
    // Compared as an int, so 257 finds nothing instead of wrapping to 1.
    if (listed.number == number) return listed;
  }
  return std::nullopt;
}

bool ok(const plan::CheckedPlan& checked) {
  // Clashes do not block a plan that puts values back, but a unit's refusals still do.
  if (!checked.put_back && !clashes(checked).empty()) return false;
  for (const auto& unit : checked.units) {
    if (!unit.refusals.empty()) return false;
  }
  return true;
}

std::vector<plan::PlanOverlap> clashes(const plan::CheckedPlan& checked) {
  std::vector<plan::PlanOverlap> out;
  for (const auto& overlap : checked.overlaps) {
    if (!overlap.stacked) out.push_back(overlap);
  }
  return out;
}

std::vector<plan::UnitCheck> changes(const plan::CheckedPlan& checked) {
  std::vector<plan::UnitCheck> out;
  for (const auto& unit : checked.units) {
    if (unit.changes()) out.push_back(unit);
  }
  return out;
}

bool took(plan::RowOutcome outcome) {
  return outcome == plan::RowOutcome::Done;
}

bool took(const plan::RowResult& row) {
  return took(row.outcome);
}

const rdm::Uid& id(const plan::LineUnit& unit) {
  return unit.uid;
}

const rdm::Uid& id(const plan::UnitCheck& check) {
  return check.uid;
}

const rdm::Uid& id(const plan::RowResult& row) {
  return row.uid;
}

std::string line_plan_json(const plan::Plan& plan) {
  return json::write(plan);
}

}  // namespace veltrix::client
