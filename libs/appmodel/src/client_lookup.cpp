// The client that serves a unit or a universe: on a rig the line of the
// unit's universe, otherwise the single client.

#include "veltrix/appmodel/app_model.hpp"

namespace veltrix::appmodel {

LineClientPtr AppModel::client_for(const std::string& uid) const {
  if (!rig_connection()) return client();
  for (const Fixture& row : fixtures()) {
    if (row.uid != uid) continue;
    if (!row.universe) return nullptr;
    auto line = rig_lines().find(*row.universe);
    return line == rig_lines().end() ? nullptr : line->second;
  }
  return nullptr;
}

LineClientPtr AppModel::client_for_universe(std::optional<std::uint16_t> universe) const {
  if (!rig_connection()) return client();
  if (!universe) return nullptr;
  auto line = rig_lines().find(*universe);
  return line == rig_lines().end() ? nullptr : line->second;
}

}  // namespace veltrix::appmodel
