#include "veltrix/client/line/snapshot_cache.hpp"

#include "veltrix/client/line/client_error.hpp"

namespace veltrix::client {

void SnapshotCache::store(const rdm::Uid& uid, Snapshot snapshot) {
  std::lock_guard hold(lock_);
  snapshots_[uid] = std::move(snapshot);
}

SnapshotCache::Snapshot SnapshotCache::find(const rdm::Uid& uid) const {
  std::lock_guard hold(lock_);
  auto found = snapshots_.find(uid);
  return found == snapshots_.end() ? nullptr : found->second;
}

SnapshotCache::Snapshot SnapshotCache::last(std::string_view uid) const {
  auto parsed = rdm::Uid::parse(uid);
  if (!parsed) throw ClientError(parsed.error().message());
  if (auto snapshot = find(*parsed)) return snapshot;
  throw ClientError("no snapshot taken for " + std::string(uid));
}

}  // namespace veltrix::client
