#include "veltrix/client/line/cached_line_units.hpp"

namespace veltrix::client {

CachedLineUnits::CachedLineUnits(const std::vector<std::string>& uids) {
  uids_.reserve(uids.size());
  for (const auto& text : uids) {
    if (auto uid = rdm::Uid::parse(text)) {
      positions_[*uid].push_back(uids_.size());
      uids_.push_back(*uid);
    }
  }
  units_.resize(uids_.size());
}

std::span<const CachedLineUnits::Unit> CachedLineUnits::of(const SnapshotCache& cache) {
  SnapshotCache::Since since = cache.stored_since(seen_);
  if (looked_up_ && since.stored) {
    for (const auto& [uid, snapshot] : *since.stored) {
      if (auto at = positions_.find(uid); at != positions_.end())
        for (std::size_t p : at->second) units_[p] = snapshot;
    }
  } else {
    // The count is taken before the lookups: a unit stored while they run
    // is named again by the next ask.
    for (std::size_t p = 0; p < uids_.size(); ++p) units_[p] = cache.find(uids_[p]);
    looked_up_ = true;
  }
  seen_ = since.stores;
  return units_;
}

}  // namespace veltrix::client
