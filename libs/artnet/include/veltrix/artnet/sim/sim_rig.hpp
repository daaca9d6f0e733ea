#pragma once
// The simulated rig: the four ports a simulated node serves. Universe 1 is
// the bench line given, universe 2 a row of moving heads, universe 3 two
// dimmers and universe 4 the dimmer rack. Four variables change it:
//   VELTRIX_SIM_RIG_AURAS  number of moving heads (1 to 36, default 3)
//   VELTRIX_SIM_RIG_FAN    UID: the first unit with it gets a stalled fan
//   VELTRIX_SIM_RIG_TWIN   UID:universe: a copy of the unit also answers there
//   VELTRIX_SIM_RIG_MOVE   UID:universe: the unit moves to the end of that line
// and one the node it sits behind:
//   VELTRIX_SIM_RIG_WAIT   ms each port waits before its line answers an
//                          ArtRdm (0 to 1000, default 25: a real node's turnaround)
//
//   auto ports = rig_from_env(*bench_from_env());
//   if (!ports) print(ports.error());        // "VELTRIX_SIM_RIG_FAN="x" is not a UID"
//   auto node = SimNode::start(NodeAddress::v4({127, 0, 0, 1}, 0), std::move(*ports));

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltrix/artnet/sim/sim_node.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::artnet::sim {

// The most moving heads the rig builds.
inline constexpr std::uint16_t kMaxAuras = 36;

// The four ports of the unchanged rig with `auras` moving heads (at most 36
// are built), every port with RDM on.
std::vector<SimPort> rig_of(rdm::sim::SimResponder bench, std::uint16_t auras);

// The rig the VELTRIX_SIM_RIG_ variables describe, read once at this call (a
// variable unset or not valid UTF-8 counts as unset), or the sentence of the
// first bad one, which begins with its name.
Result<std::vector<SimPort>, std::string> rig_from_env(rdm::sim::SimResponder bench);

// The node's wait before each RDM answer VELTRIX_SIM_RIG_WAIT sets, read
// once at this call (unset or not valid UTF-8: the default of
// SimNodeOptions), or the sentence saying it is not a wait, which begins
// with its name.
Result<Duration, std::string> rig_wait_from_env();

// "UID:universe", split at the last colon, both parts trimmed; the universe
// as a Port-Address. Else a sentence quoting `name` and `value`.
Result<std::pair<rdm::Uid, rdm::PortAddress>, std::string> uid_and_universe(std::string_view name,
                                                                           std::string_view value);

}  // namespace veltrix::artnet::sim
