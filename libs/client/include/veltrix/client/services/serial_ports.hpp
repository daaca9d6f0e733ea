#pragma once
// Serial ports: the ports of this machine as the engine lists them, for the
// connection dialog to offer (likely USB DMX widgets marked) and to open by
// name. A port is the session's own PortInfo record; its identity in lists
// is its name (the device path). Neither call uses a line or an executor;
// each blocks briefly while the system is asked.
//
//   for (const auto& port : available_ports()) offer(id(port), port.display_name);
//   if (auto only = sole_widget()) open(only->name);
//
// On Linux the ports are /dev/ttyUSB* and /dev/ttyACM*: the engine's rule
// that drops a "/dev/tty." port listed again under "/dev/cu." never applies
// there, and a port reporting no product shows its whole path
// ("/dev/ttyUSB0"), with its serial number after it when it has one.

#include <optional>
#include <string>
#include <vector>

#include "veltrix/session/enttec_transport.hpp"

namespace veltrix::client {

using SerialPortInfo = session::PortInfo;

// The port's identity in lists: its name.
inline const std::string& id(const SerialPortInfo& port) {
  return port.name;
}

// Every port, likely widgets first, in the system's order otherwise; a
// listing that fails is a ClientError.
std::vector<SerialPortInfo> available_ports();
// The one port that looks like a USB DMX widget; none for none or several.
std::optional<SerialPortInfo> sole_widget();

}  // namespace veltrix::client
