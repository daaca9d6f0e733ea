// The units of a line: a universe's units in line order (by patch, unpatched
// last, then UID), and the UIDs sharing one unit's line.

#include <algorithm>

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/watch/patch.hpp"
#include "veltrix/appmodel/watch/units_in_line_order.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"

namespace veltrix::appmodel {

std::vector<Fixture> AppModel::fixtures_on_universe(std::optional<std::uint16_t> universe) const {
  return units_on(universe);
}

const std::vector<Fixture>& AppModel::units_on(std::optional<std::uint16_t> universe) const {
  return units_in_order_->of(fixtures_, universe);
}

std::uint64_t AppModel::units_on_revision(std::optional<std::uint16_t> universe) const {
  units_in_order_->of(fixtures_, universe);
  return units_in_order_->revision(universe);
}

std::vector<std::string> AppModel::line_uids(const std::string& uid) const {
  std::vector<std::string> out;
  if (!rig_connection()) {
    for (const Fixture& unit : fixtures()) out.push_back(unit.uid);
    return out;
  }
  std::optional<std::uint16_t> universe;
  auto at = std::find_if(fixtures().begin(), fixtures().end(),
                         [&](const Fixture& unit) { return unit.uid == uid; });
  if (at != fixtures().end()) universe = at->universe;
  for (const Fixture& unit : fixtures())
    if (unit.universe == universe) out.push_back(unit.uid);
  return out;
}

}  // namespace veltrix::appmodel
