/*
 * Looks up a manufacturer name by binary search, which requires table() to be sorted by ascending
 * id.
 */
#include "veltrix/rdm/manufacturers.hpp"

#include <algorithm>

namespace veltrix::rdm::manufacturers {

std::optional<std::string_view> name(std::uint16_t id) {
  const auto entries = table();
  const auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                   [](const Entry& e, std::uint16_t v) { return e.id < v; });
  // lower_bound yields the first id not below the one wanted, which may be a different one.
  if (it == entries.end() || it->id != id) return std::nullopt;
  return it->name;
}

}  // namespace veltrix::rdm::manufacturers
