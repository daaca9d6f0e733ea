#pragma once
// Connect dialog calls: what the connect dialog asks of the bench before a
// line is chosen, forwarded to the client layer: the serial ports (through
// the model's factory of line clients, so a test's factory answers), the
// node ports Art-Net nodes offer (off the GUI thread, which never waits for
// the network) and the host the parameter library check contacts. A typed
// rig connect is the connect model's own (`connect_rig_as_typed`).
//
//   auto ports = list_ports(model.connect_model());       // a QFuture; failures are ClientErrors

#include <QtCore/QFuture>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/enttec/port_info.hpp"
#include "veltrix/session/enttec_transport.hpp"
#include "veltrix/session/universe_row.hpp"

namespace veltrix::appmodel {

class ConnectModel;

// The serial ports, likely widgets first, listed off the GUI thread.
QFuture<std::vector<session::PortInfo>> list_ports(const ConnectModel& connect);
// Every port the nodes at `address` (none: every network), or the simulated
// rig's with `simulated`, offer; asked on a background thread. A bad address
// fails with the engine's sentence; no answer is an empty list.
QFuture<std::vector<session::UniverseRow>> poll_artnet(const std::optional<std::string>& address, bool simulated);
// The host of the address the parameter library check fetches its manifest from.
std::string pid_library_host();

}  // namespace veltrix::appmodel
