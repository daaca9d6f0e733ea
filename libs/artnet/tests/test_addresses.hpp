#pragma once
// Addresses the Art-Net tests share: a port-address from its 15-bit value and
// the loopback address the tests' nodes and networks bind to.

#include <cstdint>

#include "veltrix/rdm/node_address.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::artnet::test {

inline rdm::PortAddress pa(std::uint16_t v) { return *rdm::PortAddress::from_value(v); }

inline const rdm::NodeAddress kLoopback = rdm::NodeAddress::v4({127, 0, 0, 1}, 0);

}  // namespace veltrix::artnet::test
