/*
 * Looks up serial ports through the session layer, with errors converted for the client;
 * sole_widget returns an empty optional when the session names no port.
 */
#include "veltrix/client/services/serial_ports.hpp"

#include "veltrix/client/line/client_error.hpp"

namespace veltrix::client {

std::vector<SerialPortInfo> available_ports() {
  return converting_errors([] { return session::list_ports(); });
}

std::optional<SerialPortInfo> sole_widget() {
  return converting_errors([] { return session::sole_widget_port(); });
}

}  // namespace veltrix::client
