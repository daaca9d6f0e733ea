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
}  // namespace

std::string unit_name(const findings::snapshot::DiagnosticSnapshot& snapshot) {
  const auto& identity = snapshot.identity;
  std::string name = identity.model_description
                         ? identity.model_description->shown
                         : hex4("model 0x", identity.info.model_id);
  if (identity.device_label && !identity.device_label->shown.empty())
    name += " \"" + identity.device_label->shown + "\"";
  return name;
}

std::vector<Issue> issues(const findings::snapshot::DiagnosticSnapshot& snapshot) {
  std::vector<Issue> out;
  auto take = [&](const std::vector<assess::Finding>& findings) {
    for (const assess::Finding& f : findings)
      if (f.severity > assess::Severity::Ok) out.push_back({f.severity, f.id, f.text});
  };
  take(snapshot.config.findings);
  take(snapshot.extras.findings);
  take(snapshot.self_test.findings);
  for (const auto& sub : snapshot.sub_devices) {
    take(sub.findings);
    take(sub.config.findings);
  }
  return out;
}

std::vector<Issue> active_status(std::span<const findings::snapshot::StatusEntry> entries) {
  std::vector<Issue> out;
  for (const auto& e : entries) {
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
