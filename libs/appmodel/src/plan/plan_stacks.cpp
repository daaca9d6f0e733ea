// Stacks and movable blocks of a line plan: units of one model that the
// plan puts on exactly the same slots in the same personality move, are
// selected and are spoken of as one block, as a console drives them as one.

#include <algorithm>

#include "veltrix/appmodel/states/line_plan_state.hpp"

namespace veltrix::appmodel {

namespace {

using tasks::edit::plan::Setting;

// The planned place of a checked unit when its footprint is known and above 0.
const Setting* placed(const LinePlanState::UnitCheck* check) {
  if (!check || !check->to || !check->to->footprint || *check->to->footprint == 0) return nullptr;
  return &*check->to;
}

// The unit's model key; none when it reported no model id.
std::optional<std::pair<std::uint16_t, std::uint16_t>> model_key(
    const LinePlanState::LineUnit& unit) {
  if (unit.model_id == 0) return std::nullopt;
  return std::pair{unit.uid.manufacturer_id, unit.model_id};
}

}  // namespace

std::vector<std::string> LinePlanState::stack_of(const std::string& uid) const {
  const std::vector<std::string> alone{uid};
  const LineUnit* own = unit(uid);
  if (!own || !model_key(*own)) return alone;
  const Setting* place = placed(check_of(uid));
  if (!place) return alone;
  std::vector<std::string> taken;
  for (const LineUnit& other : units) {
    if (model_key(other) != model_key(*own)) continue;
    const std::string other_uid = other.uid.to_string();
    const Setting* there = placed(check_of(other_uid));
    if (there && there->personality == place->personality && there->address == place->address &&
        *there->footprint == *place->footprint)
      taken.push_back(other_uid);
  }
  if (std::find(taken.begin(), taken.end(), uid) == taken.end()) return alone;
  return taken;
}

std::vector<std::string> LinePlanState::movable() const {
  std::vector<std::string> out;
  for (const LineUnit& u : units) {
    std::string uid = u.uid.to_string();
    if (placed(check_of(uid))) out.push_back(std::move(uid));
  }
  return out;
}

std::vector<std::string> LinePlanState::movable_blocks() const {
  std::vector<std::string> out;
  for (const std::string& uid : movable())
    if (stack_of(uid).front() == uid) out.push_back(uid);
  return out;
}

}  // namespace veltrix::appmodel
