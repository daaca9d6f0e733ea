#pragma once
// MapUnit: one unit placed on a line plan's channel map: its row in the
// plan (the number drawn on its block and the key of its colour), the slots
// it claims on that map, whether the map shows it changed, and its stack
// key (units with equal keys on shared slots are a stack, patched as one).
// The builders read a check of the plan from one side: where the units are
// now, where the plan puts them, or where the line was read back after the
// plan was sent. Pure functions.
//
//   map_units(plan.checked, plan, MapSide::Proposed);
//   stack_key(unit, setting);   // "7FF0/16 3 1-16"

#include <optional>
#include <string>
#include <vector>

#include "veltrix/appmodel/plan/map_move.hpp"
#include "veltrix/appmodel/states/line_plan_state.hpp"

namespace veltrix::ui {

struct MapUnit {
  std::string uid;
  std::int64_t row = 0;                              // 1-based position in the plan's units
  std::optional<appmodel::MapMove::Span> slots;      // none: no setting, or no footprint
  bool changed = false;
  std::optional<std::string> stack;

  friend bool operator==(const MapUnit&, const MapUnit&) = default;
};

// Which setting of a unit's check a map shows: `from` or `to`.
enum class MapSide { Current, Proposed };

// The units of `checked` found among the plan's units, in the check's
// order; none without a check. Changed: both settings known and their
// address, else their personality, differs.
std::vector<MapUnit> map_units(const std::optional<tasks::edit::plan::CheckedPlan>& checked,
                               const appmodel::LinePlanState& plan, MapSide side);
// The line as read back after sending (each unit's `from`); changed only
// where `before` had the unit somewhere and the line now differs from it.
std::vector<MapUnit> read_back_units(const tasks::edit::plan::CheckedPlan& read_back,
                                     const std::optional<tasks::edit::plan::CheckedPlan>& before,
                                     const appmodel::LinePlanState& plan);
// The unit's model key ("7FF0/16": the UID's manufacturer part and the
// model id in decimal); none without a model id.
std::optional<std::string> model_key(const tasks::edit::plan::LineUnit& unit);
// "{model} {personality} {first}-{last}"; none without a unit, a model, a
// setting or a footprint of at least 1.
std::optional<std::string> stack_key(const tasks::edit::plan::LineUnit* unit,
                                     const std::optional<tasks::edit::plan::Setting>& setting);

}  // namespace veltrix::ui
