// UnitsInLineOrder: each universe's units in line order, each change taken in where it lands.

#include "veltrix/appmodel/watch/units_in_line_order.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

namespace veltrix::appmodel {

const std::vector<Fixture> UnitsInLineOrder::kNone;

void UnitsInLineOrder::unit_changed(const std::string& uid) {
  if (whole_) return;
  changed_.insert(uid);
  if (changed_.size() > kOneByOneAtMost) all_changed();
}

std::vector<Fixture> UnitsInLineOrder::ordered(const std::vector<Fixture>& fixtures,
                                               std::optional<std::uint16_t> universe, const KeyOf& key_of) {
  // Sorted by reference and copied once: a crowded universe's thousand units
  // were moved about whole at every step of the sort.
  std::vector<std::pair<int, const Fixture*>> keyed;
  for (const Fixture& unit : fixtures)
    if (unit.universe == universe) keyed.emplace_back(key_of(unit), &unit);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return a.second->uid < b.second->uid;
  });
  std::vector<Fixture> out;
  out.reserve(keyed.size());
  for (const auto& [key, unit] : keyed) out.push_back(*unit);
  return out;
}

void UnitsInLineOrder::order_all(const std::vector<Fixture>& fixtures) {
  lines_.clear();
  std::map<std::optional<std::uint16_t>, std::vector<std::pair<int, const Fixture*>>> keyed;
  for (const Fixture& unit : fixtures) keyed[unit.universe].emplace_back(key_of_(unit), &unit);
  for (auto& [universe, units] : keyed) {
    std::stable_sort(units.begin(), units.end(), [](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first < b.first;
      return a.second->uid < b.second->uid;
    });
    Line& line = lines_[universe];
    line.revision = ++revisions_;
    line.keys.reserve(units.size());
    line.units.reserve(units.size());
    for (const auto& [key, unit] : units) {
      line.keys.push_back(key);
      line.units.push_back(*unit);
    }
  }
  whole_ = false;
  changed_.clear();
}

// Each changed unit taken out of its line and put back where its key now
// sorts it; false where it cannot be so (a UID listed twice, or one the
// lists do not hold as the fixtures do), for the whole to be ordered anew.
bool UnitsInLineOrder::take_in_changed(const std::vector<Fixture>& fixtures) {
  std::map<std::string_view, const Fixture*> now;
  for (const Fixture& unit : fixtures)
    if (changed_.contains(unit.uid) && !now.emplace(unit.uid, &unit).second) return false;
  for (const std::string& uid : changed_) {
    const auto unit = now.find(uid);
    // Most reads leave their unit where it was: its fields taken in there,
    // nothing of the line moved.
    if (unit != now.end())
      if (const auto kept = lines_.find(unit->second->universe); kept != lines_.end()) {
        Line& line = kept->second;
        const auto same = std::find_if(line.units.begin(), line.units.end(),
                                       [&](const Fixture& one) { return one.uid == uid; });
        const auto at = static_cast<std::size_t>(same - line.units.begin());
        if (same != line.units.end() && line.keys[at] == key_of_(*unit->second) &&
            std::count_if(same + 1, line.units.end(), [&](const Fixture& one) { return one.uid == uid; }) == 0) {
          *same = *unit->second;
          continue;
        }
      }
    std::size_t found = 0;
    Line* was_on = nullptr;
    std::size_t was_at = 0;
    for (auto& [universe, line] : lines_)
      for (std::size_t at = line.units.size(); at-- > 0;)
        if (line.units[at].uid == uid) {
          line.units.erase(line.units.begin() + static_cast<std::ptrdiff_t>(at));
          line.keys.erase(line.keys.begin() + static_cast<std::ptrdiff_t>(at));
          was_on = &line;
          was_at = at;
          ++found;
        }
    if (found != (unit != now.end() ? 1u : 0u)) return false;
    if (unit == now.end()) continue;
    const int key = key_of_(*unit->second);
    Line& line = lines_[unit->second->universe];
    // After every unit that sorts before it: the UIDs differ, so that is its one place.
    std::size_t at = 0;
    {
      std::size_t low = 0, high = line.units.size();
      while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (std::tie(line.keys[mid], line.units[mid].uid) < std::tie(key, unit->second->uid))
          low = mid + 1;
        else
          high = mid;
      }
      at = low;
    }
    line.keys.insert(line.keys.begin() + static_cast<std::ptrdiff_t>(at), key);
    line.units.insert(line.units.begin() + static_cast<std::ptrdiff_t>(at), *unit->second);
    // Put back where it was, its line lists what it listed.
    if (was_on != &line || was_at != at) {
      if (was_on) was_on->revision = ++revisions_;
      line.revision = ++revisions_;
    }
  }
  changed_.clear();
  return true;
}

const std::vector<Fixture>& UnitsInLineOrder::of(const std::vector<Fixture>& fixtures,
                                                 std::optional<std::uint16_t> universe) {
  if (!whole_ && !changed_.empty() && !take_in_changed(fixtures)) whole_ = true;
  if (whole_) order_all(fixtures);
  const auto line = lines_.find(universe);
  return line == lines_.end() ? kNone : line->second.units;
}

std::uint64_t UnitsInLineOrder::revision(std::optional<std::uint16_t> universe) const {
  const auto line = lines_.find(universe);
  return line == lines_.end() ? 0 : line->second.revision;
}

}  // namespace veltrix::appmodel
