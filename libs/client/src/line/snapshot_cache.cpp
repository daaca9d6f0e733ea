#include "veltrix/client/line/snapshot_cache.hpp"

#include "veltrix/client/line/client_error.hpp"

namespace veltrix::client {

void SnapshotCache::store(const rdm::Uid& uid, Snapshot snapshot, std::optional<std::string> not_filed) {
  std::lock_guard hold(lock_);
  snapshots_[uid] = std::move(snapshot);
  if (not_filed) not_filed_.insert_or_assign(uid, std::move(*not_filed));
  else not_filed_.erase(uid);
}

std::optional<std::string> SnapshotCache::not_filed(std::string_view uid) const {
  auto parsed = rdm::Uid::parse(uid);
  if (!parsed) return std::nullopt;
  std::lock_guard hold(lock_);
  if (auto found = not_filed_.find(*parsed); found != not_filed_.end()) return found->second;
  return std::nullopt;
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
