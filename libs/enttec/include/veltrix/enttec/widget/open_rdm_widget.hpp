#pragma once
// open_rdm_widget: opens the widget on a port for one piece of work and makes
// sure it can do RDM: the parameters reply (label 3) must come from the RDM
// firmware (major version 2), and the serial number (label 10) gives the
// controller's source UID, ENTTEC's manufacturer 0x454E with the first four
// serial bytes read little-endian as device number (78 56 34 12 ->
// 454E:12345678). On any failure the port is closed again.
//
//   auto opened = open_rdm_widget("/dev/ttyUSB0");
//   if (!opened) return "opening the widget on " + port + ": " + opened.error().message();
//   Controller controller(make_transport(std::move(opened->widget)), opened->source);

#include <string>

#include "veltrix/core/result.hpp"
#include "veltrix/enttec/port_listing.hpp"
#include "veltrix/enttec/widget/enttec_error.hpp"
#include "veltrix/enttec/widget/widget.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::enttec::widget {

// ENTTEC's manufacturer ID.
inline constexpr std::uint16_t kEnttecManufacturer = 0x454E;

struct RdmWidget {
  Widget widget;
  rdm::Uid source;
};

// Fails with the open's error, a query's error, BadReply for a parameters
// reply of 4 bytes or fewer (label 3) or a serial reply under 4 bytes
// (label 10), or NotRdmFirmware.
Result<RdmWidget, EnttecError> open_rdm_widget(const std::string& port,
                                               Listing listing = list_ports);

}  // namespace veltrix::enttec::widget
