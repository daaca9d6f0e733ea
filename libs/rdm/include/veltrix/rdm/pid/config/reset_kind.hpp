#pragma once
// RESET_DEVICE (0x1001): a warm or a cold reset, one byte.

#include <cstdint>
#include <vector>

namespace veltrix::rdm::pid::config {

enum class ResetKind : std::uint8_t { Warm = 0x01, Cold = 0xFF };

// The RESET_DEVICE data: 0x01 warm, 0xFF cold.
inline std::vector<std::uint8_t> encode(ResetKind kind) {
  return {static_cast<std::uint8_t>(kind)};
}

}  // namespace veltrix::rdm::pid::config
