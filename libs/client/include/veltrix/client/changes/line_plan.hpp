#pragma once
// What the line plan sheet reads off the engine's plan records, and the one
// JSON document the application writes for the engine: the plan itself.
//
//   auto checked = line.plan_check(units, plan);
//   if (ok(checked)) apply(line_plan_json(plan));   // the text the plan calls take
//   for (const auto& clash : clashes(checked)) warn(clash.sentence);
//
// A setting's slots (`Setting::slots`), whether one unit's check moves it
// (`UnitCheck::changes`) and a unit's footprint in a personality
// (`LineUnit::footprint_in`) are the engine's own.

#include <optional>
#include <string>
#include <vector>

#include "veltrix/tasks/edit/plan/applied_plan.hpp"
#include "veltrix/tasks/edit/plan/checked_plan.hpp"
#include "veltrix/tasks/edit/plan/line_unit.hpp"
#include "veltrix/tasks/edit/plan/plan.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::client {

// The unit's manufacturer and model: the UID text before its first ":", "/"
// and the model ID in decimal ("1234/7"); equal texts, same model.
std::string model(const tasks::edit::plan::LineUnit& unit);

// The first personality the unit lists with this number; none when it lists
// none.
std::optional<tasks::edit::PersonalityChoice> choice(
    const tasks::edit::plan::LineUnit& unit, int number);

// The plan may be sent: no unit has a refusal and, unless it puts a line
// back, no two units clash (overlap without being stacked). Stacks never
// stop a plan.
bool ok(const tasks::edit::plan::CheckedPlan& checked);

// The overlaps that are not stacks, in their order.
std::vector<tasks::edit::plan::PlanOverlap> clashes(
    const tasks::edit::plan::CheckedPlan& checked);

// The units the plan moves (address or personality), in their order.
std::vector<tasks::edit::plan::UnitCheck> changes(
    const tasks::edit::plan::CheckedPlan& checked);

// The row went on and read back as planned: done, and nothing else.
bool took(tasks::edit::plan::RowOutcome outcome);
bool took(const tasks::edit::plan::RowResult& row);

// List identities: the unit's UID.
const rdm::Uid& id(const tasks::edit::plan::LineUnit& unit);
const rdm::Uid& id(const tasks::edit::plan::UnitCheck& check);
const rdm::Uid& id(const tasks::edit::plan::RowResult& row);

// The plan as the engine's plan calls read it: compact JSON
// {"rows":[{"uid":..,"dmx_address":..,"personality":..}],"put_back":..},
// an absent address or personality written as null, "put_back" always.
// Never fails.
std::string line_plan_json(const tasks::edit::plan::Plan& plan);

}  // namespace veltrix::client
