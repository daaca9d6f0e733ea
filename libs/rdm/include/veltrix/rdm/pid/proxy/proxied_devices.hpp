#pragma once
// PROXIED_DEVICES (0x0010) and PROXIED_DEVICE_COUNT (0x0011): the UIDs a proxy
// stands for, and how many there are.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::rdm::pid::proxy {

// One UID per 6 bytes, manufacturer id first; a length that is not a multiple
// of 6: not_multiple(6, n). No count limit.
Result<std::vector<Uid>, ParamError> decode_proxied_devices(std::span<const std::uint8_t> data);
std::vector<std::uint8_t> encode_proxied_devices(const std::vector<Uid>& devices);

struct ProxiedDeviceCount {
  std::uint16_t device_count = 0;
  std::uint8_t list_changed = 0;  // 0 or 1

  // Three bytes: the count, then the list-changed byte.
  std::vector<std::uint8_t> encode() const;
  friend bool operator==(const ProxiedDeviceCount&, const ProxiedDeviceCount&) = default;
};

}  // namespace veltrix::rdm::pid::proxy
