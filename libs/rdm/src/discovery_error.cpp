/*
 * Words a discovery failure from the transport error if there is one, otherwise from the packet
 * error, which must then be set.
 */
#include "veltrix/rdm/discovery_error.hpp"

namespace veltrix::rdm {

std::string DiscoveryError::message() const {
  if (transport_) return transport_->message();
  return "packet encoding failed: " + packet_->message();
}

}  // namespace veltrix::rdm
