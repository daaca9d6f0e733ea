/*
 * Turns each request into a job for client::in_background and hands the caller its future; the
 * session and client calls are made inside the job. Jobs capture their arguments by value, because
 * the caller's references may be gone by the time one runs.
 */
#include "veltrix/appmodel/line_client_factory.hpp"

#include "veltrix/client/line/session_line_client.hpp"
#include "veltrix/client/services/rig_client.hpp"

namespace veltrix::appmodel {

using client::SessionLineClient;

QFuture<LineClientPtr> SessionLineClientFactory::open(const std::string& port) {
  return client::in_background<LineClientPtr>([port] { return SessionLineClient::open(port); });
}

QFuture<LineClientPtr> SessionLineClientFactory::simulated() {
  return client::in_background<LineClientPtr>([] { return SessionLineClient::simulated(); });
}

QFuture<LineClientPtr> SessionLineClientFactory::replayed(const std::vector<std::string>& logs) {
  return client::in_background<LineClientPtr>([logs] { return SessionLineClient::replayed(logs); });
}

QFuture<std::vector<session::PortInfo>> SessionLineClientFactory::ports() {
  return client::in_background<std::vector<session::PortInfo>>([] { return session::list_ports(); });
}

QFuture<std::shared_ptr<client::RigConnection>> SessionLineClientFactory::rig(
    const std::optional<std::string>& address, const std::vector<std::uint16_t>& universes,
    bool simulated) {
  return client::in_background<std::shared_ptr<client::RigConnection>>(
      [address, universes, simulated] {
        // The address matters only for Art-Net: a simulated rig is built from the universes alone,
        // and a missing address is passed on as an empty optional.
        std::shared_ptr<session::Rig> rig = simulated ? session::Rig::simulated(universes)
                                                      : session::Rig::artnet(address, universes);
        return client::RigClient::of(std::move(rig));
      });
}

}  // namespace veltrix::appmodel
