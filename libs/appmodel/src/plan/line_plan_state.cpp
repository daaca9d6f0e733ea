// The line plan's record: what it plans for each unit and the rows it sends.

#include "veltrix/appmodel/states/line_plan_state.hpp"

#include <algorithm>

#include "decimal_text.hpp"

namespace veltrix::appmodel {

namespace {

// A row carries 16-bit addresses and 8-bit personalities. A planned value
// outside them is held at the nearest end, which the engine's check refuses
// (address 0 or past 512, personality 0 or past the unit's count), rather
// than wrapped round onto a valid value that would then be sent.
std::uint16_t row_address(std::int64_t address) {
  return static_cast<std::uint16_t>(std::clamp<std::int64_t>(address, 0, 65535));
}
std::uint8_t row_personality(std::int64_t personality) {
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(personality, 0, 255));
}

}  // namespace

std::string LinePlanState::id() const {
  return "plan-" + std::to_string(universe.value_or(0));
}

std::optional<std::int64_t> LinePlanState::row_of(const std::string& uid) const {
  for (std::size_t i = 0; i < units.size(); ++i)
    if (units[i].uid.to_string() == uid) return static_cast<std::int64_t>(i + 1);
  return std::nullopt;
}

const LinePlanState::LineUnit* LinePlanState::unit(const std::string& uid) const {
  for (const LineUnit& u : units)
    if (u.uid.to_string() == uid) return &u;
  return nullptr;
}

std::int64_t LinePlanState::address_of(const std::string& uid) const {
  const LineUnit* u = unit(uid);
  const std::int64_t current = u ? u->address : 0;
  auto entry = addresses.find(uid);
  if (entry == addresses.end() || trimmed(entry->second).empty()) return current;
  return decimal_text(entry->second).value_or(0);
}

tasks::edit::plan::Plan LinePlanState::plan() const {
  tasks::edit::plan::Plan out;
  out.put_back = putting_back;
  for (const LineUnit& u : units) {
    const std::string uid = u.uid.to_string();
    const std::int64_t address = address_of(uid);
    auto mode = modes.find(uid);
    const std::int64_t personality = mode == modes.end() ? u.personality : mode->second;
    if (address == u.address && personality == u.personality) continue;
    out.rows.push_back({u.uid, row_address(address), row_personality(personality)});
  }
  return out;
}

const LinePlanState::UnitCheck* LinePlanState::check_of(const std::string& uid) const {
  if (!checked) return nullptr;
  for (const UnitCheck& c : checked->units)
    if (c.uid.to_string() == uid) return &c;
  return nullptr;
}

PlanFields LinePlanState::fields(const std::vector<std::string>& uids) const {
  PlanFields out;
  for (const std::string& uid : uids) {
    auto entry = addresses.find(uid);
    out.emplace(
        uid, entry == addresses.end() ? std::nullopt : std::optional<std::string>(entry->second));
  }
  return out;
}

}  // namespace veltrix::appmodel
