#pragma once
// What the handlers say about a unit from its report: its display name and
// its live faults.
//
// unit_name: the model description, else "model 0x{:04X}"; then the device
// label in double quotes when it is not empty; of a snapshot or its digest.
// issues: the findings above ok of the configuration, extras and self-tests,
// then of each sub-device (its own, then its configuration's), in that order.
// active_status: the status entries not cleared, named by their message id,
// else "status-0x{:04X}".
// shown: the display text of a label the unit wrote, none without one.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/findings/snapshot/status_entry.hpp"
#include "veltrix/mcp/captures/snapshot_digest.hpp"
#include "veltrix/mcp/server/scan_records.hpp"

namespace veltrix::mcp::server {

std::optional<std::string> shown(const std::optional<rdm::pid::text::Text>& text);
std::string unit_name(const findings::snapshot::DiagnosticSnapshot& snapshot);
std::string unit_name(const captures::SnapshotDigest& digest);
std::vector<Issue> issues(const findings::snapshot::DiagnosticSnapshot& snapshot);
std::vector<Issue> active_status(std::span<const findings::snapshot::StatusEntry> entries);

}  // namespace veltrix::mcp::server
