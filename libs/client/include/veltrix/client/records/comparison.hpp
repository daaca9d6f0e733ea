#pragma once
// What the compare window shows of a comparison of two snapshots and of the
// saved snapshots it lists: the time between the two, when each was taken,
// a saved snapshot's identity, and each change's message with the facts of
// its difference, whatever its kind (a status change carries a status entry,
// a queued change a queued message).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "veltrix/client/records/unix_moment.hpp"
#include "veltrix/stores/captures/saved_snapshot.hpp"
#include "veltrix/findings/compare/comparison.hpp"

namespace veltrix::client {

// The time from the earlier snapshot to the later one.
std::chrono::milliseconds elapsed(const findings::compare::Comparison& comparison);

// When the snapshot was taken, the milliseconds kept.
UnixMoment taken_at(const findings::compare::SnapshotRef& snapshot);

// A saved snapshot's identity in a list: its file path.
const std::filesystem::path& id(const stores::captures::SavedSnapshot& saved);

// The change's sentence without its rendered text, to render again in
// another locale.
text::Message message(const findings::compare::Change& change);

// The sub-device a difference is on (0 for the root), for the kinds that
// carry one: findings appeared or cleared, a sensor changed or only in one
// snapshot; none for every other kind.
std::optional<std::uint16_t> sub_device(const findings::compare::Difference& difference);

// The status message that appeared or cleared; null for every other kind.
const findings::snapshot::StatusEntry* status_entry(const findings::compare::Difference& difference);

// The queued message of a "queued" difference; null for every other kind.
const findings::snapshot::QueuedEntry* queued_entry(const findings::compare::Difference& difference);

}  // namespace veltrix::client
