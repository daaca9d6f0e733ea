/*
 * Reduces a full snapshot to the few values that identify it, and describes their JSON form.
 */
#include "veltrix/findings/compare/snapshot_ref.hpp"

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::findings::compare {
namespace {

// Absent stays absent, so a missing text is not mistaken for an empty one.
std::optional<std::string> shown_text(const std::optional<rdm::pid::text::Text>& text) {
  if (!text) return std::nullopt;
  return text->shown;
}

}  // namespace

SnapshotRef SnapshotRef::of(const snapshot::DiagnosticSnapshot& snapshot) {
  // The values are given by position and must follow the member order of SnapshotRef.
  return {snapshot.uid, snapshot.taken_at_unix_ms, shown_text(snapshot.identity.model_description),
          shown_text(snapshot.identity.software_version_label), snapshot.rollup};
}

const json::Codec& json_codec(const SnapshotRef*) {
  using T = SnapshotRef;
  // Built on the first call and shared from then on; the pointer parameter only selects the
  // overload.
  static const auto record =
      json::Record<T>("SnapshotRef",
                      "Enough of a snapshot to say which one a difference is between.")
          .field("uid", &T::uid)
          .field("taken_at_unix_ms", &T::taken_at_unix_ms)
          .field("model_description", &T::model_description)
          .field("software_version_label", &T::software_version_label)
          .field("rollup", &T::rollup);
  return record;
}

}  // namespace veltrix::findings::compare
