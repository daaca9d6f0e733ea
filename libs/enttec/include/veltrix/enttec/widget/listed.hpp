#pragma once
// widget::listed: whether the system still lists a port, the driver's sign
// that a widget was unplugged.

#include <string_view>

#include "veltrix/enttec/port_listing.hpp"

namespace veltrix::enttec::widget {

// True when `listing` has a port of exactly this name, or the port a link
// of this name leads to (a /dev/serial/by-id/ name), false when it has none;
// true also when the listing fails (a failing listing never declares a
// widget gone).
bool listed(std::string_view name, const Listing& listing = list_ports);

}  // namespace veltrix::enttec::widget
