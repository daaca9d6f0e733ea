/*
 * Merges brand tables into one map and answers lookups by a unit's manufacturer and PID.
 */
#include "veltrix/diagnostics/manufacturer_pids/manufacturer_pids.hpp"

#include "veltrix/rdm/pid/catalogue.hpp"

namespace veltrix::diagnostics::manufacturer_pids {

Result<Unit, std::uint16_t> ManufacturerPids::add(std::uint16_t manufacturer_id,
                                                  std::string manufacturer,
                                                  std::vector<PidEntry> pids) {
  // Checks the whole table before the first change, so a refusal leaves no half-added brand.
  for (const auto& e : pids)
    if (!rdm::pid::is_manufacturer_specific(e.pid)) return Err(e.pid);
  brands_[manufacturer_id] = std::move(manufacturer);
  // The key is copied from the entry before its contents are moved into the map.
  for (auto& e : pids) entries_[{manufacturer_id, e.pid}] = std::move(e);
  return Unit{};
}

const PidEntry* ManufacturerPids::lookup(const rdm::Uid& uid, std::uint16_t pid) const {
  const auto it = entries_.find({uid.manufacturer_id, pid});
  return it == entries_.end() ? nullptr : &it->second;
}

// The standard catalogue is asked first, so a brand's table cannot rename a standard PID; nothing
// is returned when neither knows it.
std::optional<std::string> ManufacturerPids::name(const rdm::Uid& uid, std::uint16_t pid) const {
  if (const auto standard = rdm::pid::name(pid)) return std::string(*standard);
  if (const PidEntry* e = lookup(uid, pid)) return e->name;
  return std::nullopt;
}

}  // namespace veltrix::diagnostics::manufacturer_pids
