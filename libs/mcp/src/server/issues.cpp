/*
 * Turns saved snapshots and their digests into the short names and issue lists that the tools'
 * answers share. Both forms of unit_name reduce their source to the same three parts and join them
 * in one helper, so a unit is named alike from either. Absent text has a fallback where a name is
 * needed and stays absent in `shown`.
 */
#include "veltrix/mcp/server/issues.hpp"

#include <cstdio>

namespace veltrix::mcp::server {

namespace assess = findings::assess;

namespace {
std::string hex4(const char* prefix, unsigned value) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%s%04X", prefix, value);
  return buf;
}

// Null means unknown. An unknown model 0x1A2 labelled Bar 3 becomes: model 0x01A2 "Bar 3".
std::string unit_name_of(const std::string* model, unsigned model_id, const std::string* label) {
  std::string name = model ? *model : hex4("model 0x", model_id);
  if (label && !label->empty()) name += " \"" + *label + "\"";
  return name;
}
}  // namespace

std::string unit_name(const findings::snapshot::DiagnosticSnapshot& snapshot) {
  const auto& identity = snapshot.identity;
  return unit_name_of(identity.model_description ? &identity.model_description->shown : nullptr,
                      identity.info.model_id,
                      identity.device_label ? &identity.device_label->shown : nullptr);
}

std::string unit_name(const captures::SnapshotDigest& digest) {
  return unit_name_of(digest.model ? &*digest.model : nullptr, digest.model_id,
                      digest.device_label ? &*digest.device_label : nullptr);
}

std::vector<Issue> issues(const findings::snapshot::DiagnosticSnapshot& snapshot) {
  std::vector<Issue> out;
  captures::each_live_finding(snapshot, [&](const assess::Finding& f) {
    out.push_back({f.severity, f.id, f.text});
  });
  return out;
}

std::vector<Issue> active_status(std::span<const findings::snapshot::StatusEntry> entries) {
  std::vector<Issue> out;
  for (const auto& e : entries) {
    // Cleared entries are past faults and would otherwise be counted as active, also in history's
    // recurring issues.
    if (e.cleared) continue;
    out.push_back({e.severity, e.name ? *e.name : hex4("status-0x", e.id), e.text});
  }
  return out;
}

std::optional<std::string> shown(const std::optional<rdm::pid::text::Text>& text) {
  if (!text) return std::nullopt;
  return text->shown;
}

}  // namespace veltrix::mcp::server
