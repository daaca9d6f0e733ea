#pragma once
// CachedLineUnits: a line's units as the snapshot cache holds them, what
// cached_units gives for the line's UIDs, kept between asks so that the ask
// after one unit's read looks up only the units stored since the one
// before, not every unit of the line. After more stores than the cache
// recalls, every unit is looked up again. Asked of one cache, always the
// same; not thread-safe (a line client's executor alone asks it).
//
//   CachedLineUnits units(uids);
//   kept.update(units.of(*cache));   // the line's snapshots, null for none

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "veltrix/client/line/snapshot_cache.hpp"
#include "veltrix/findings/line/kept_line_findings.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::client {

class CachedLineUnits {
 public:
  using Unit = findings::line::KeptLineFindings::Unit;

  explicit CachedLineUnits(const std::vector<std::string>& uids);

  // The cached snapshots of the line's UIDs in their order, null for a UID
  // without one (a text that is not a UID is left out); valid until the
  // next ask.
  std::span<const Unit> of(const SnapshotCache& cache);

 private:
  std::vector<rdm::Uid> uids_;
  std::map<rdm::Uid, std::vector<std::size_t>> positions_;
  std::vector<Unit> units_;
  std::uint64_t seen_ = 0;
  bool looked_up_ = false;
};

}  // namespace veltrix::client
