#include "veltrix/mcp/protocol/service.hpp"

#include <algorithm>

namespace veltrix::mcp::protocol {

std::string_view negotiate(std::string_view requested) {
  // Every known revision but the newest is answered as asked.
  for (std::size_t i = 0; i + 1 < kRevisions.size(); ++i)
    if (kRevisions[i] == requested) return kRevisions[i];
  return kFallbackRevision;
}

bool declares_form_elicitation(const nlohmann::json& client_params) {
  if (!client_params.is_object()) return false;
  const auto caps = client_params.find("capabilities");
  if (caps == client_params.end() || !caps->is_object()) return false;
  const auto elicitation = caps->find("elicitation");
  if (elicitation == caps->end() || !elicitation->is_object()) return false;
  return elicitation->empty() || elicitation->contains("form");
}

Result<std::string, RpcError> Service::list_resources() const {
  return std::string(R"({"resources":[]})");
}

Result<std::string, RpcError> Service::read_resource(std::string_view uri) const {
  return err(RpcError{kResourceNotFound, "Resource not found: " + std::string(uri)});
}

}  // namespace veltrix::mcp::protocol
