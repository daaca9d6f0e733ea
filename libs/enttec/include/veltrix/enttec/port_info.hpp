#pragma once
// PortInfo: one serial port as the listing reports it, and how it is shown.

#include <cstdint>
#include <optional>
#include <string>

namespace veltrix::enttec {

struct PortInfo {
  // The system's path of the port, as given to Widget::open.
  std::string name;
  // USB product name, serial number, vendor and product id; none for a port
  // that is not on USB.
  std::optional<std::string> product;
  std::optional<std::string> serial;
  std::optional<std::uint16_t> vid;
  std::optional<std::uint16_t> pid;
  // The port looks like a USB DMX widget (set by the listing).
  bool likely_widget = false;

  // The name to show: the trimmed product (else the port name without a
  // leading "/dev/cu." or "/dev/tty."), followed by " (serial)" when there is
  // a serial number the base does not already contain.
  std::string display_name() const;

  friend bool operator==(const PortInfo&, const PortInfo&) = default;
};

}  // namespace veltrix::enttec
