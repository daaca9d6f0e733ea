#pragma once
// DMX_PERSONALITY (0x00E0) reply: the current personality and how many there
// are.

#include <cstdint>
#include <vector>

namespace veltrix::rdm::pid::config {

struct DmxPersonality {
  std::uint8_t current = 0;
  std::uint8_t count = 0;

  // Two bytes: current, count.
  std::vector<std::uint8_t> encode() const { return {current, count}; }
  friend bool operator==(const DmxPersonality&, const DmxPersonality&) = default;
};

}  // namespace veltrix::rdm::pid::config
