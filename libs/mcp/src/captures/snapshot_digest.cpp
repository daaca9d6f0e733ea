/*
 * Condenses a whole diagnostic snapshot into the few fields a listing needs, so that the large
 * record can be dropped afterwards.
 */
#include "veltrix/mcp/captures/snapshot_digest.hpp"

namespace veltrix::mcp::captures {

namespace {

std::optional<std::string> shown(const std::optional<rdm::pid::text::Text>& text) {
  if (!text) return std::nullopt;
  return text->shown;
}

}  // namespace

SnapshotDigest digest_of(const findings::snapshot::DiagnosticSnapshot& s) {
  SnapshotDigest d;
  d.uid = s.uid;
  d.taken_at_unix_ms = s.taken_at_unix_ms;
  // The snapshot's own manufacturer wins, then the label the device gave, then the name derived
  // from the UID; with none of them the field stays empty.
  if (s.manufacturer)
    d.manufacturer = s.manufacturer;
  else if (s.identity.manufacturer_label)
    d.manufacturer = s.identity.manufacturer_label->shown;
  else if (auto name = s.uid.manufacturer_name())
    d.manufacturer = std::string(*name);
  d.model = shown(s.identity.model_description);
  d.model_id = s.identity.info.model_id;
  d.device_label = shown(s.identity.device_label);
  d.software_version = shown(s.identity.software_version_label);
  d.rollup = s.rollup;
  // Three sources add up: 2 live findings, 1 problem and 3 status entries, one of them cleared and
  // one Ok, give 2 + 1 + 1 = 4.
  each_live_finding(s, [&](const findings::assess::Finding&) { ++d.issues; });
  d.issues += s.problems.size();
  for (const findings::snapshot::StatusEntry& e : s.status)
    if (!e.cleared && e.severity != findings::assess::Severity::Ok) ++d.issues;
  return d;
}

}  // namespace veltrix::mcp::captures
