// Readings: the questions every reader of the units' readings asks.

#include "veltrix/appmodel/reading/readings.hpp"

namespace veltrix::appmodel {

// Keeps the order and any duplicates of the list; a unit not known here counts as chosen.
std::vector<std::string> Readings::chosen(const std::vector<std::string>& uids) const {
  std::vector<std::string> out;
  for (const std::string& uid : uids)
    if (!left_alone_.contains(uid)) out.push_back(uid);
  return out;
}

// A unit whose read failed is in not_read_, so it does not count as unread.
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

namespace veltrix::appmodel {

// Units added, removed or holding a different snapshot, in UID order: from {A:1, B:1} to {B:2,
// C:1} gives A, B, C.
std::vector<std::string> Readings::units_changed(const SnapshotsByUid& was, const SnapshotsByUid& now) {
  // Both in UID order: one walk over the two.
  std::vector<std::string> changed;
  auto a = was.begin(), b = now.begin();
  while (a != was.end() || b != now.end()) {
    // The end checks come first, so neither iterator is dereferenced past its map; the smaller UID
    // is missing from the other map.
    if (b == now.end() || (a != was.end() && a->first < b->first)) {
      changed.push_back((a++)->first);
    } else if (a == was.end() || b->first < a->first) {
      changed.push_back((b++)->first);
    } else {
      if (!(a->second == b->second)) changed.push_back(a->first);
      ++a;
      ++b;
    }
  }
  return changed;
}

}  // namespace veltrix::appmodel
