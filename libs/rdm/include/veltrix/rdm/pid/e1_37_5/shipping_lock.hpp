#pragma once
// SHIPPING_LOCK (0x0650): one byte, 0 unlocked, 1 locked, 2 partially locked.

#include <cstdint>
#include <vector>

namespace veltrix::rdm::pid::e1_37_5 {

// The SET data: 1 when locking, 0 when unlocking.
std::vector<std::uint8_t> encode_shipping_lock(bool locked);

}  // namespace veltrix::rdm::pid::e1_37_5
