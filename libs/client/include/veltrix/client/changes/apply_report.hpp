#pragma once
// What the template apply sheet reads off an apply report beside the
// engine's own counts: how many of a unit's settings are still not as the
// template says, and the list identities of units and changes.
//
//   outstanding(unit) == 0 ? "matches the template" : "needs a look"

#include <cstddef>
#include <cstdint>

#include "veltrix/tasks/template/apply_report.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::client {

// The unit's changes that are neither matched nor changed (would change,
// refused, unreadable, unverified), counted afresh each time; 0 for a unit
// left alone.
std::size_t outstanding(const tasks::template_::UnitResult& unit);

// List identities: a unit by its UID, a change by its parameter ID.
const rdm::Uid& id(const tasks::template_::UnitResult& unit);
std::uint16_t id(const tasks::template_::SettingChange& change);

}  // namespace veltrix::client
