/*
 * Keeps the latest snapshot for each UID, along with an optional text under the same UID, and lets
 * a reader catch up on what was stored since a count it saw earlier. Every store adds to a running
 * total and to a bounded list of recent UIDs, and stored_since compares the caller's count with
 * both. One lock covers the maps, the list and the total, so they change together.
 */
#include "veltrix/client/line/snapshot_cache.hpp"

#include <algorithm>
#include <set>

#include "veltrix/client/line/client_error.hpp"

namespace veltrix::client {

void SnapshotCache::store(const rdm::Uid& uid, Snapshot snapshot, std::optional<std::string> not_filed) {
  std::lock_guard hold(lock_);
  snapshots_[uid] = std::move(snapshot);
  ++stores_;
  recent_.push_back(uid);
  if (recent_.size() > recalled_) recent_.pop_front();
  // A store without a text erases the one left by an earlier store, so the text always belongs to
  // the current snapshot.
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

SnapshotCache::Since SnapshotCache::stored_since(std::uint64_t seen) const {
  std::lock_guard hold(lock_);
  Since since{stores_, std::nullopt};
  // The first test also keeps the unsigned subtraction from wrapping. With 10 stores and 5 UIDs
  // remembered, seen = 7 asks for the last 3 and is answered, while seen = 4 needs 6 and gets only
  // the total, with stored left unset.
  if (seen > stores_ || stores_ - seen > recent_.size()) return since;
  since.stored.emplace();
  // Newest first, so a unit stored twice is named once, at its latest.
  std::set<rdm::Uid> named;
  for (auto at = recent_.rbegin(); at != recent_.rbegin() + static_cast<std::ptrdiff_t>(stores_ - seen); ++at)
    if (named.insert(*at).second) since.stored->emplace_back(*at, snapshots_.at(*at));
  // Puts the oldest first again: stores of A, B, A come out as B, A.
  std::reverse(since.stored->begin(), since.stored->end());
  return since;
}

// Takes no lock itself, because find does. Unlike find, it turns a missing snapshot into a
// ClientError.
SnapshotCache::Snapshot SnapshotCache::last(std::string_view uid) const {
  auto parsed = rdm::Uid::parse(uid);
  if (!parsed) throw ClientError(parsed.error().message());
  if (auto snapshot = find(*parsed)) return snapshot;
  throw ClientError("no snapshot taken for " + std::string(uid));
}

}  // namespace veltrix::client
