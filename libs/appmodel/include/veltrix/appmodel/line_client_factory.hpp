#pragma once
// LineClientFactory: how the model gets the client of a new line. Opening a
// line may block (a widget is queried), so each call runs off the GUI thread
// and returns a future; failures arrive as ClientError. The real factory
// opens engine sessions; tests give their fakes.

#include <QtCore/QFuture>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/appmodel/line_client_ptr.hpp"
#include "veltrix/client/line/line_client.hpp"
#include "veltrix/client/services/rig_connection.hpp"
#include "veltrix/session/enttec_transport.hpp"

namespace veltrix::appmodel {

class LineClientFactory {
 public:
  virtual ~LineClientFactory() = default;
  virtual QFuture<LineClientPtr> open(const std::string& port) = 0;
  virtual QFuture<LineClientPtr> simulated() = 0;
  virtual QFuture<LineClientPtr> replayed(const std::vector<std::string>& logs) = 0;
  // The serial ports as the connect dialog lists them.
  virtual QFuture<std::vector<session::PortInfo>> ports() = 0;
  // The Art-Net rig of `universes` at `address`, or the simulated one: its
  // line clients and rig-wide calls.
  virtual QFuture<std::shared_ptr<client::RigConnection>> rig(
      const std::optional<std::string>& address, const std::vector<std::uint16_t>& universes,
      bool simulated) = 0;
};

// Engine sessions, each opened on a background thread. A test's factory
// derives from it to change one way of opening and keep the others.
class SessionLineClientFactory : public LineClientFactory {
 public:
  QFuture<LineClientPtr> open(const std::string& port) override;
  QFuture<LineClientPtr> simulated() override;
  QFuture<LineClientPtr> replayed(const std::vector<std::string>& logs) override;
  QFuture<std::vector<session::PortInfo>> ports() override;
  QFuture<std::shared_ptr<client::RigConnection>> rig(const std::optional<std::string>& address,
                                                      const std::vector<std::uint16_t>& universes,
                                                      bool simulated) override;
};

}  // namespace veltrix::appmodel
