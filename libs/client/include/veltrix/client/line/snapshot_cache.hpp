#pragma once
// SnapshotCache: the latest snapshot of each unit read on a line, which later
// operations hand back to the engine instead of reading the unit again. One
// per line client, or one shared by every line of a rig, so a unit read
// through one universe is found through any other. Any thread; one mutex,
// held only for one lookup or one store. Written only after a read
// succeeded; entries are replaced by newer snapshots and never removed.
// Beside each snapshot: why it could not be filed in the captures store,
// when it could not (the unit's history then lacks that visit). The cache
// counts its stores and recalls the units of the latest kRecalled, so a
// line's units kept elsewhere (CachedLineUnits) are brought up to date by
// what was stored since, not by looking every unit up again.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::client {

class SnapshotCache {
 public:
  using Snapshot = std::shared_ptr<const findings::snapshot::DiagnosticSnapshot>;
  static constexpr std::size_t kRecalled = 4096;

  // What was stored after an earlier count of stores: the count now, and
  // each unit stored since with its latest snapshot, once, in the order of
  // their latest stores; `stored` is none when more were stored since than
  // the cache recalls (or `seen` is not one of its counts): every unit must
  // be looked up again.
  struct Since {
    std::uint64_t stores = 0;
    std::optional<std::vector<std::pair<rdm::Uid, Snapshot>>> stored;
  };

  explicit SnapshotCache(std::size_t recalled = kRecalled) : recalled_(recalled) {}

  // The unit's latest snapshot, and why it was not filed (none: it was).
  void store(const rdm::Uid& uid, Snapshot snapshot, std::optional<std::string> not_filed = std::nullopt);
  // The unit's snapshot; null when none was taken.
  Snapshot find(const rdm::Uid& uid) const;
  // The unit's snapshot; ClientError "no snapshot taken for {uid}" when none
  // was taken (a text that is not a UID fails with the parser's sentence).
  Snapshot last(std::string_view uid) const;
  // Why the unit's latest snapshot was not filed; none when it was, when
  // none was taken, or for a text that is not a UID.
  std::optional<std::string> not_filed(std::string_view uid) const;
  Since stored_since(std::uint64_t seen) const;

 private:
  mutable std::mutex lock_;
  std::map<rdm::Uid, Snapshot> snapshots_;
  std::map<rdm::Uid, std::string> not_filed_;
  std::size_t recalled_;
  std::uint64_t stores_ = 0;
  std::deque<rdm::Uid> recent_;  // the units of the latest stores, the last newest
};

}  // namespace veltrix::client
