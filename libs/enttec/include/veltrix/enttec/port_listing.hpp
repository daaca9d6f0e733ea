#pragma once
// The listing of the machine's serial ports and the choice of a likely USB DMX
// widget among them.
//
//   auto ports = enttec::list_ports();
//   if (ports) if (auto only = enttec::sole_widget(*ports)) connect(only->name);

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/enttec/port_info.hpp"
#include "veltrix/enttec/widget/enttec_error.hpp"

namespace veltrix::enttec {

using widget::EnttecError;

// A source of the port listing: list_ports, or a test's own.
using Listing = std::function<Result<std::vector<PortInfo>, EnttecError>()>;

// The system's serial ports in the order enumerated, arranged by
// arrange_listing; Serial when the ports cannot be enumerated.
Result<std::vector<PortInfo>, EnttecError> list_ports();

// The rules of the listing applied to the enumerated ports: likely_widget is
// set for a USB port of vendor 0x0403 (FTDI) and for one whose product string
// contains "enttec" in any case; a dial-in twin "/dev/tty.X" is dropped when
// "/dev/cu.X" is listed too (macOS lists devices twice). Order is kept.
std::vector<PortInfo> arrange_listing(std::vector<PortInfo> enumerated);

// The one likely widget, or nothing when there is none or more than one.
std::optional<PortInfo> sole_widget(std::span<const PortInfo> ports);

}  // namespace veltrix::enttec
