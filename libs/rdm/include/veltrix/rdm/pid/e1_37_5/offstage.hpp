#pragma once
// DEVICE_INFO_OFFSTAGE (0x00D4): what DEVICE_INFO a unit would report in
// another personality. Only encoders exist (the simulated line answers it).

#include <cstdint>
#include <vector>

#include "veltrix/rdm/pid/device_info.hpp"

namespace veltrix::rdm::pid::e1_37_5 {

// The GET request, 4 bytes: root personality, sub-device (u16), its personality.
struct OffstageRequest {
  std::uint8_t root_personality = 0;
  std::uint16_t sub_device = 0;  // 0 for the root
  std::uint8_t sub_device_personality = 0;

  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const OffstageRequest&, const OffstageRequest&) = default;
};

// The reply, 23 bytes: the request echoed, then the 19 DEVICE_INFO bytes the
// unit would report in that configuration.
struct OffstageInfo {
  OffstageRequest request;
  DeviceInfo info;

  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const OffstageInfo&, const OffstageInfo&) = default;
};

}  // namespace veltrix::rdm::pid::e1_37_5
