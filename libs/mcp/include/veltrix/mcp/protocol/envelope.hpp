#pragma once
// The JSON-RPC 2.0 envelope of one message, read before anything looks at
// its method: a request (a "method" text and an "id" text or integer), a
// notification (a "method" text, no "id"), an answer (an "id" with exactly
// one of "result" and "error", no "method"), or an ill-formed message.
//
// An ill-formed message is answered -32600 Invalid Request with its id when
// it carries a usable one (a text or an integer), with a null id otherwise:
// "jsonrpc" missing or other than "2.0", an id of another type, a "method"
// that is no text, "params" that are neither an object nor an array (null
// counts as absent), a message with a method and a result or error, an id
// alone. A malformed answer (no method, but "result" or "error") is dropped
// unanswered, so that two peers never trade errors about errors.
//
//   const auto envelope = read_envelope(message);
//   if (envelope.kind == Envelope::Kind::invalid) answer(invalid_request(envelope.id));

#include <nlohmann/json.hpp>
#include <string>

namespace veltrix::mcp::protocol {

struct Envelope {
  enum class Kind { request, notification, answer, invalid, dropped };
  Kind kind = Kind::invalid;
  // The message's id when it carries a usable one; null otherwise.
  nlohmann::json id;
};

// Whether `id` may name a request: a text or an integer.
bool usable_id(const nlohmann::json& id);

Envelope read_envelope(const nlohmann::json& message);

// The -32600 answer to an ill-formed message, compact.
std::string invalid_request(const nlohmann::json& id);

}  // namespace veltrix::mcp::protocol
