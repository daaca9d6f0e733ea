#pragma once
// SnapshotRef: enough of a snapshot to say which one is meant, in a
// comparison, in the listing of a unit's saved snapshots and on a repair
// sheet. A copy: it outlives the snapshot it names.
//
// JSON form: {"uid", "taken_at_unix_ms", "model_description",
// "software_version_label", "rollup"}, every key always written, the two
// texts null when absent. Written only, never read back.

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::snapshot {
struct DiagnosticSnapshot;
}  // namespace veltrix::findings::snapshot

namespace veltrix::findings::compare {

struct SnapshotRef {
  rdm::Uid uid;
  std::uint64_t taken_at_unix_ms = 0;
  std::optional<std::string> model_description;       // as shown
  std::optional<std::string> software_version_label;  // as shown
  assess::Severity rollup = assess::Severity::Ok;

  // The reference naming `snapshot`: its UID, time and roll-up, and the shown
  // texts of its model description and software version label (raw bytes
  // dropped, absent staying absent).
  static SnapshotRef of(const snapshot::DiagnosticSnapshot& snapshot);

  friend bool operator==(const SnapshotRef&, const SnapshotRef&) = default;
};

const json::Codec& json_codec(const SnapshotRef*);

}  // namespace veltrix::findings::compare
