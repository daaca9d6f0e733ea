/*
 * Counts the settings of a unit that still need attention after a template was applied, and gives
 * the keys of units and changes in lists.
 */
#include "veltrix/client/changes/apply_report.hpp"

#include <algorithm>

namespace veltrix::client {

std::size_t outstanding(const tasks::template_::UnitResult& unit) {
  using tasks::template_::SettingOutcome;
  return static_cast<std::size_t>(
      std::count_if(unit.changes.begin(), unit.changes.end(), [](const auto& change) {
        // Every outcome but these two counts, including one added to the enum later.
        return change.outcome != SettingOutcome::Matched &&
               change.outcome != SettingOutcome::Changed;
      }));
}

const rdm::Uid& id(const tasks::template_::UnitResult& unit) {
  return unit.uid;
}

std::uint16_t id(const tasks::template_::SettingChange& change) {
  return change.pid;
}

}  // namespace veltrix::client
