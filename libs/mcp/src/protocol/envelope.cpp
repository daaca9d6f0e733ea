/*
 * Sorts one parsed JSON-RPC message into request, notification, answer, dropped or invalid before
 * the session acts on it. The id handed back is either usable or null, which tells the session
 * whether a refusal can name its request. No state is kept between messages.
 */
#include "veltrix/mcp/protocol/envelope.hpp"

#include "veltrix/mcp/protocol/service.hpp"
#include "veltrix/mcp/protocol/session.hpp"

namespace veltrix::mcp::protocol {

// A float such as 1.5, null, a boolean or a container is no id.
bool usable_id(const nlohmann::json& id) {
  return id.is_string() || id.is_number_integer() || id.is_number_unsigned();
}

Envelope read_envelope(const nlohmann::json& m) {
  using Kind = Envelope::Kind;
  if (!m.is_object()) return {Kind::invalid, nullptr};
  const auto id = m.find("id");
  const bool has_id = id != m.end();
  const nlohmann::json answerable = has_id && usable_id(*id) ? *id : nlohmann::json();
  const auto method = m.find("method");
  const bool has_outcome = m.contains("result") || m.contains("error");
  // Read in place: a copy of the member, or a JSON "2.0" to compare it
  // with, would allocate a string.
  const auto version = m.find("jsonrpc");
  const bool version_2 = version != m.end() && version->is_string() &&
                         version->get_ref<const std::string&>() == "2.0";
  if (method == m.end() && has_outcome) {
    // An answer: routed when well formed, never answered otherwise.
    const bool well_formed = version_2 &&
                             !answerable.is_null() &&
                             m.contains("result") != m.contains("error");
    // With id 7 and both result and error, the two contains() agree, so the message is dropped.
    return {well_formed ? Kind::answer : Kind::dropped, answerable};
  }
  if (!version_2) return {Kind::invalid, answerable};
  // A present but unusable id must stop here, or has_id would make it a request nobody can match.
  if (has_id && answerable.is_null()) return {Kind::invalid, nullptr};
  if (method == m.end() || !method->is_string() || has_outcome) return {Kind::invalid, answerable};
  if (const auto params = m.find("params");
      params != m.end() && !params->is_null() && !params->is_object() && !params->is_array())
    return {Kind::invalid, answerable};
  // The session takes the method by string reference unchecked, relying on the tests above.
  return {has_id ? Kind::request : Kind::notification, answerable};
}

std::string invalid_request(const nlohmann::json& id) {
  return error_message(id, {kInvalidRequest, "Invalid Request"});
}

}  // namespace veltrix::mcp::protocol
