/*
 * Runs the session's assistant calls in the background and hands back futures. The tasks capture
 * copies of the values they need and not this, so the AssistantServer need not outlive them.
 * connect and disconnect name the assistant by what assistants::id gives for it.
 */
#include "veltrix/client/services/assistant_server.hpp"

#include "veltrix/client/line/serial_executor.hpp"
#include "veltrix/session/assistant_registration.hpp"

namespace veltrix::client {

QFuture<std::vector<assistants::Status>> AssistantServer::status() const {
  return in_background<std::vector<assistants::Status>>(
      [binary = binary, bundle = bundle] { return session::assistant_statuses(binary, bundle); });
}

QFuture<assistants::Step> AssistantServer::connect(assistants::Assistant kind) const {
  return in_background<assistants::Step>([kind, binary = binary, bundle = bundle] {
    return session::assistant_connect(assistants::id(kind), binary, bundle);
  });
}

QFuture<assistants::Step> AssistantServer::disconnect(assistants::Assistant kind) const {
  return in_background<assistants::Step>(
      [kind] { return session::assistant_disconnect(assistants::id(kind)); });
}

}  // namespace veltrix::client
