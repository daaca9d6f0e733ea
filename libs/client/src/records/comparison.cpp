/*
 * Reads single facts out of comparison results and saved snapshots, so callers need not take the
 * types apart themselves. A difference is a type derived from a variant, and the accessors look at
 * which alternative it holds, answering null or nullopt when that kind lacks the fact asked for.
 */
#include "veltrix/client/records/comparison.hpp"

#include <type_traits>
#include <variant>

namespace veltrix::client {

namespace compare = findings::compare;

namespace {
// Converts to the variant base, the pointer type std::get_if works on.
const compare::DifferenceKinds* kinds(const compare::Difference& difference) { return &difference; }
}  // namespace

std::chrono::milliseconds elapsed(const compare::Comparison& comparison) {
  return std::chrono::milliseconds(static_cast<std::int64_t>(comparison.elapsed_ms));
}

UnixMoment taken_at(const compare::SnapshotRef& snapshot) { return unix_moment(snapshot.taken_at_unix_ms); }

// The file path serves as the identifier. It is returned by reference, so it lives only as long as
// saved.
const std::filesystem::path& id(const stores::captures::SavedSnapshot& saved) { return saved.path; }

text::Message message(const compare::Change& change) {
  return text::Message(change.id, change.args);
}

std::optional<std::uint16_t> sub_device(const compare::Difference& difference) {
  return std::visit(
      [](const auto& kind) -> std::optional<std::uint16_t> {
        using K = std::decay_t<decltype(kind)>;
        // The choice is made at compile time because the other kinds need not have a sub_device
        // member. A kind missing from this list yields nullopt even if it has one.
        if constexpr (std::is_same_v<K, compare::FindingAppeared> || std::is_same_v<K, compare::FindingCleared> ||
                      std::is_same_v<K, compare::SensorChanged> || std::is_same_v<K, compare::SensorOnlyIn>)
          return kind.sub_device;
        else
          return std::nullopt;
      },
      static_cast<const compare::DifferenceKinds&>(difference));
}

// The pointer refers into the difference passed in, so it must not outlive it.
const findings::snapshot::StatusEntry* status_entry(const compare::Difference& difference) {
  if (const auto* appeared = std::get_if<compare::StatusAppeared>(kinds(difference))) return &appeared->entry;
  if (const auto* cleared = std::get_if<compare::StatusCleared>(kinds(difference))) return &cleared->entry;
  return nullptr;
}

const findings::snapshot::QueuedEntry* queued_entry(const compare::Difference& difference) {
  if (const auto* queued = std::get_if<compare::Queued>(kinds(difference))) return &queued->entry;
  return nullptr;
}

}  // namespace veltrix::client
