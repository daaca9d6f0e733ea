/*
 * Supplies the defaults of a service and the helpers for revisions, client capabilities and
 * progress. The session asks holds_line before quick_call, so under these defaults a tool call is
 * queued on the line lane; it runs within receive only when the first says false and the second
 * true.
 */
#include "veltrix/mcp/protocol/service.hpp"

#include <algorithm>

namespace veltrix::mcp::protocol {

std::string_view negotiate(std::string_view requested) {
  // Every known revision but the newest is answered as asked.
  for (std::size_t i = 0; i + 1 < kRevisions.size(); ++i)
    if (kRevisions[i] == requested) return kRevisions[i];
  // Also reached when initialize names no version, as the session then passes an empty string.
  return kFallbackRevision;
}

bool declares_form_elicitation(const nlohmann::json& client_params) {
  if (!client_params.is_object()) return false;
  const auto caps = client_params.find("capabilities");
  if (caps == client_params.end() || !caps->is_object()) return false;
  const auto elicitation = caps->find("elicitation");
  if (elicitation == caps->end() || !elicitation->is_object()) return false;
  // An empty object counts as form support; one holding only other keys does not.
  return elicitation->empty() || elicitation->contains("form");
}

void Peer::notify(std::string, nlohmann::json) {}

void report_progress(const CallContext& context, double progress, std::optional<double> total,
                     std::string message) {
  // Without a token from the request's _meta, progress is silently discarded.
  if (!context.peer || context.progress_token.is_null()) return;
  nlohmann::json params = {{"progressToken", context.progress_token}, {"progress", progress}};
  if (total) params["total"] = *total;
  if (!message.empty()) params["message"] = std::move(message);
  context.peer->notify("notifications/progress", std::move(params));
}

bool Service::holds_line(std::string_view) const { return true; }

bool Service::quick(std::string_view) const { return false; }

bool Service::quick_call(std::string_view name, const nlohmann::json&) const { return quick(name); }

// True has list_resources run within receive, holding up the messages behind it.
bool Service::quick_resource_list() const { return true; }

Result<std::string, RpcError> Service::list_resources() const {
  // Must be valid JSON text, since result_message splices it in as it stands.
  return std::string(R"({"resources":[]})");
}

Result<std::string, RpcError> Service::read_resource(std::string_view uri) const {
  return err(RpcError{kResourceNotFound, "Resource not found: " + std::string(uri)});
}

}  // namespace veltrix::mcp::protocol
