#pragma once
// ControllerFlags: the flag byte of CONTROLLER_FLAG_SUPPORT.

#include <cstdint>
#include <string_view>
#include <vector>

namespace veltrix::rdm::pid::config {

struct ControllerFlags {
  static constexpr std::uint8_t kUnicode = 0x01;
  static constexpr std::uint8_t kHiResAckTimer = 0x02;

  std::uint8_t bits = 0;

  // One text per flag set, in bit order: "unicode" (bit 0), "hi-res ACK_TIMER"
  // (bit 1). Bits 2 to 7 add nothing.
  std::vector<std::string_view> names() const;
  // CONTROLLER_FLAG_SUPPORT data: the flag byte.
  std::vector<std::uint8_t> encode() const { return {bits}; }

  friend constexpr bool operator==(ControllerFlags, ControllerFlags) = default;
};

}  // namespace veltrix::rdm::pid::config
