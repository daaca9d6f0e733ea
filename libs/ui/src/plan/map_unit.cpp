// MapUnit: the units of a checked plan as one channel map shows them.

#include "veltrix/ui/plan/map_unit.hpp"

#include "veltrix/client/changes/line_plan.hpp"

namespace veltrix::ui {

namespace {

using tasks::edit::plan::CheckedPlan;
using tasks::edit::plan::Setting;
using tasks::edit::plan::UnitCheck;

// The last slot is included, so address 10 with a footprint of 4 gives 10 to 13. The span may run
// past 512; the map's rules trim it when they use it.
std::optional<appmodel::MapMove::Span> slots_of(const std::optional<Setting>& setting) {
  if (!setting || !setting->footprint || *setting->footprint < 1) return std::nullopt;
  const std::int64_t first = setting->address;
  return appmodel::MapMove::Span{first, first + *setting->footprint - 1};
}

// The pointer leads into `plan.units`, so it holds only as long as that list lives unchanged.
const UnitCheck* find_check(const CheckedPlan& plan, const std::string& uid) {
  for (const UnitCheck& check : plan.units)
    if (check.uid.to_string() == uid) return &check;
  return nullptr;
}

}  // namespace

std::vector<MapUnit> map_units(const std::optional<CheckedPlan>& checked, const appmodel::LinePlanState& plan,
                               MapSide side) {
  std::vector<MapUnit> out;
  if (!checked) return out;
  for (const UnitCheck& check : checked->units) {
    const std::string uid = check.uid.to_string();
    const auto row = plan.row_of(uid);
    // A unit without a row in the plan is left out, so positions in the result can differ from
    // those in `checked->units`.
    if (!row) continue;
    const std::optional<Setting>& setting = side == MapSide::Current ? check.from : check.to;
    // Compares both sides whichever one is shown, so a unit has the same flag on either map. With
    // one side unknown it counts as unchanged.
    const bool changed = check.from && check.to &&
                         (check.from->address != check.to->address ||
                          check.from->personality != check.to->personality);
    out.push_back({uid, *row, slots_of(setting), changed, stack_key(plan.unit(uid), setting)});
  }
  return out;
}

std::vector<MapUnit> read_back_units(const CheckedPlan& read_back, const std::optional<CheckedPlan>& before,
                                     const appmodel::LinePlanState& plan) {
  std::vector<MapUnit> out;
  for (const UnitCheck& check : read_back.units) {
    const std::string uid = check.uid.to_string();
    const auto row = plan.row_of(uid);
    if (!row) continue;
    bool changed = false;
    // Here the change is between two readings, `from` against `from`. Without an earlier reading
    // of the unit nothing is flagged; a setting that was there before and is now gone is.
    if (before) {
      const UnitCheck* earlier = find_check(*before, uid);
      if (earlier && earlier->from)
        changed = !check.from || check.from->address != earlier->from->address ||
                  check.from->personality != earlier->from->personality;
    }
    out.push_back({uid, *row, slots_of(check.from), changed, stack_key(plan.unit(uid), check.from)});
  }
  return out;
}

std::optional<std::string> model_key(const tasks::edit::plan::LineUnit& unit) {
  // A unit with model id 0 gets no key, which keeps it out of every stack.
  if (unit.model_id == 0) return std::nullopt;
  return client::model(unit);
}

// Units stack only if model, mode and slots all agree, so all three go into the key: mode 2 on 1
// to 16 ends in "2 1-16".
std::optional<std::string> stack_key(const tasks::edit::plan::LineUnit* unit,
                                     const std::optional<Setting>& setting) {
  if (!unit) return std::nullopt;
  const auto model = model_key(*unit);
  const auto slots = slots_of(setting);
  if (!model || !slots) return std::nullopt;
  // `setting` holds a value here, since slots_of gives nothing without one.
  return *model + " " + std::to_string(setting->personality) + " " + std::to_string(slots->first) + "-" +
         std::to_string(slots->second);
}

}  // namespace veltrix::ui
