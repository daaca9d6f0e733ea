/*
 * Keeps parameter entries by manufacturer and PID beside the brand names, and answers lookups from
 * them. Loading a folder reads its table files in sorted order and adds each one, so a later file
 * replaces an earlier one's entry for the same brand and PID.
 */
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"

#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"
#include "veltrix/rdm/pid/catalogue.hpp"

namespace veltrix::findings::manufacturer_pids {

Result<Unit, std::uint16_t> ManufacturerPids::add(std::uint16_t manufacturer_id,
                                                  std::string manufacturer,
                                                  std::vector<PidEntry> pids) {
  // The whole list is checked before anything is stored, so a refusal leaves the brand and its
  // entries as they were.
  for (const auto& e : pids)
    if (!rdm::pid::is_manufacturer_specific(e.pid)) return Err(e.pid);
  brands_[manufacturer_id] = std::move(manufacturer);
  for (auto& e : pids) entries_[{manufacturer_id, e.pid}] = std::move(e);
  return Unit{};
}

const PidEntry* ManufacturerPids::lookup(const rdm::Uid& uid, std::uint16_t pid) const {
  const auto it = entries_.find({uid.manufacturer_id, pid});
  return it == entries_.end() ? nullptr : &it->second;
}

// A standard name wins; the brand's table is asked only when the catalogue has none.
std::optional<std::string> ManufacturerPids::name(const rdm::Uid& uid, std::uint16_t pid) const {
  if (const auto standard = rdm::pid::name(pid)) return std::string(*standard);
  if (const PidEntry* e = lookup(uid, pid)) return e->name;
  return std::nullopt;
}

Result<std::size_t, LoadError> ManufacturerPids::load_dir_inner(const std::filesystem::path& folder,
                                                                bool simulated) {
  auto files = table_files(folder);
  if (!files) return std::move(files).error();
  std::size_t added = 0;
  for (const auto& path : *files) {
    auto table = ManufacturerPidFile::read(path);
    // One unreadable table ends the load with its error; tables added before it stay in.
    if (!table) return std::move(table).error();
    const bool prototype = in_prototype_block(table->manufacturer_id);
    if (prototype && !simulated) continue;
    // read() has checked every PID, so the table goes in whole.
    if (!add(std::move(*table))) continue;
    ++added;
  }
  return added;
}

std::string ManufacturerPids::summary() const {
  std::string out;
  for (const auto& [id, brand] : brands_) {
    const auto first = entries_.lower_bound({id, 0});
    const auto last = entries_.lower_bound({static_cast<std::uint16_t>(id + 1), 0});
    // For 0xFFFF, id + 1 wraps to 0 and `last` would stand before `first`, so the count runs to
    // the end of the map instead.
    const auto count = id == 0xFFFF ? std::distance(first, entries_.end()) : std::distance(first, last);
    out += hex_id_text(id, 16) + " " + brand + ": " + std::to_string(count) + " PIDs\n";
  }
  return out;
}

}  // namespace veltrix::findings::manufacturer_pids
