// Readings: the questions every reader of the units' readings asks.

#include "veltrix/appmodel/reading/readings.hpp"

namespace veltrix::appmodel {

std::vector<std::string> Readings::chosen(const std::vector<std::string>& uids) const {
  std::vector<std::string> out;
  for (const std::string& uid : uids)
    if (!left_alone_.contains(uid)) out.push_back(uid);
  return out;
}

bool Readings::unread(const std::string& uid) const {
  return !snapshots_.contains(uid) && !not_read_.contains(uid) && !left_alone_.contains(uid);
}

std::optional<Snapshot> Readings::snapshot_of(const std::optional<std::string>& uid) const {
  if (!uid) return std::nullopt;
  auto found = snapshots_.find(*uid);
  if (found == snapshots_.end()) return std::nullopt;
  return found->second;
}

}  // namespace veltrix::appmodel
