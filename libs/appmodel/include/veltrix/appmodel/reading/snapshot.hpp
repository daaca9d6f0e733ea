#pragma once
// Snapshot: one reading of a unit as the model keeps it (the line client's
// cached record), and the latest of each unit by UID. Views and records that
// only show or pass a reading include this, not the reading model.

#include <map>
#include <string>

#include "veltrix/client/line/snapshot_cache.hpp"

namespace veltrix::appmodel {

using Snapshot = client::SnapshotCache::Snapshot;
using SnapshotsByUid = std::map<std::string, client::SnapshotCache::Snapshot>;

}  // namespace veltrix::appmodel
