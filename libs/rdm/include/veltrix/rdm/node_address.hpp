#pragma once
// NodeAddress: where an Art-Net node listens, an IPv4 address and a UDP port.

#include <array>
#include <cstdint>
#include <string>

namespace veltrix::rdm {

struct NodeAddress {
  std::array<std::uint8_t, 4> ip{};
  std::uint16_t port = 0;

  // "a.b.c.d:port", e.g. "2.0.0.10:6454".
  std::string to_string() const;

  friend bool operator==(const NodeAddress&, const NodeAddress&) = default;
  friend auto operator<=>(const NodeAddress&, const NodeAddress&) = default;
};

}  // namespace veltrix::rdm
