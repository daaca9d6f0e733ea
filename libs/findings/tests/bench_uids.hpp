#pragma once
// The UIDs of the simulated bench line's three units.

#include "veltrix/rdm/uid.hpp"

namespace veltrix::test {

inline constexpr rdm::Uid kAura{0x4D50, 0x0A1B2C3D};    // address 1, personality 2 of 3 (14, 25, 30)
inline constexpr rdm::Uid kDimmer{0x7FF1, 0x00000042};  // address 137, footprint 4, a lock
inline constexpr rdm::Uid kRack{0x7FF1, 0x00000100};    // footprint 0

}  // namespace veltrix::test
