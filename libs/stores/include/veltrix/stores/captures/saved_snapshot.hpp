#pragma once
// SavedSnapshot: one entry of a unit's stored snapshots: the file, the
// reference naming the snapshot, and the repair notes written against it.
//
// JSON: {"path": "...", "snapshot": SnapshotRef, "notes": [RepairNote...]}

#include <filesystem>
#include <vector>

#include "veltrix/stores/captures/repair_note.hpp"
#include "veltrix/findings/compare/snapshot_ref.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::stores::captures {

struct SavedSnapshot {
  std::filesystem::path path;
  findings::compare::SnapshotRef snapshot;
  std::vector<RepairNote> notes;  // oldest written first; always present
  friend bool operator==(const SavedSnapshot&, const SavedSnapshot&) = default;
};

const json::Codec& json_codec(const SavedSnapshot*);

}  // namespace veltrix::stores::captures
