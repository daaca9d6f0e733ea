#pragma once
// SnapshotDigest: what the captures store keeps of a snapshot file between
// listings, in place of the record: everything list_snapshots writes of it
// and resources/list describes it by, and what picks a unit's snapshots out
// (its UID and time). A tool that needs the whole record reads the file.
//
// manufacturer: the snapshot's own name for it, else the unit's manufacturer
// label, else the name the UID's manufacturer ID is known by.
// issues: the findings above ok (each_live_finding), the problems and the
// status entries neither cleared nor ok.

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"

namespace veltrix::mcp::captures {

struct SnapshotDigest {
  rdm::Uid uid;
  std::uint64_t taken_at_unix_ms = 0;
  std::optional<std::string> manufacturer;
  std::optional<std::string> model;  // the model description as shown
  std::uint16_t model_id = 0;
  std::optional<std::string> device_label;
  std::optional<std::string> software_version;
  findings::assess::Severity rollup = findings::assess::Severity::Ok;
  std::size_t issues = 0;
  friend bool operator==(const SnapshotDigest&, const SnapshotDigest&) = default;
};

// Calls `take` with each finding above ok of the configuration, the extras
// and the self-tests, then of each sub-device (its own, then its
// configuration's), in that order.
template <class Take>
void each_live_finding(const findings::snapshot::DiagnosticSnapshot& s, Take&& take) {
  auto from = [&](const std::vector<findings::assess::Finding>& list) {
    for (const findings::assess::Finding& f : list)
      if (f.severity > findings::assess::Severity::Ok) take(f);
  };
  from(s.config.findings);
  from(s.extras.findings);
  from(s.self_test.findings);
  for (const auto& sub : s.sub_devices) {
    from(sub.findings);
    from(sub.config.findings);
  }
}

SnapshotDigest digest_of(const findings::snapshot::DiagnosticSnapshot& snapshot);

}  // namespace veltrix::mcp::captures
