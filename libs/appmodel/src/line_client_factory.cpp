#include "veltrix/appmodel/line_client_factory.hpp"

#include "veltrix/client/line/session_line_client.hpp"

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

}  // namespace veltrix::appmodel
