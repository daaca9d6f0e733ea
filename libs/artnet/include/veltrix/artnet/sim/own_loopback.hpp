#pragma once
// The loopback address a process's simulated node and its controller live
// on, one of its own: 127.a.b.c made from the process id. A line is known by
// its node's IP address (not the UDP port), and a UDP port one program let
// go can be the next one's, so two programs with simulated rigs on one
// machine, both on 127.0.0.1, could take each other's tables of devices and
// RDM replies for their own. Where the system serves no loopback address
// but 127.0.0.1 (as macOS does) or that one cannot be bound, 127.0.0.1.
//
//   auto node = SimNode::start(own_loopback(), std::move(*ports));
//   auto network = Network::bind(own_loopback());

#include <sys/types.h>

#include "veltrix/rdm/node_address.hpp"

namespace veltrix::artnet::sim {

// The address for `pid` (port 0): 127.a.b.c with a from 1 to 128, never in
// 127.0.0.0/16 where 127.0.0.1 and the addresses tests pick by hand lie.
// Process ids below 2^23 each get their own.
rdm::NodeAddress loopback_for(pid_t pid);

// loopback_for(getpid()) when a UDP socket binds there, else 127.0.0.1;
// found once per process.
rdm::NodeAddress own_loopback();

}  // namespace veltrix::artnet::sim
