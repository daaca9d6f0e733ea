#pragma once
// NodeAddress: where an Art-Net node listens, an IPv4 or IPv6 address and a
// UDP port (a socket address).
//
//   NodeAddress::v4({2, 0, 0, 10}, 6454).to_string();   // "2.0.0.10:6454"
//   NodeAddress::v6(loopback6, 6454).to_string();       // "[::1]:6454"
//
// Addresses order IPv4 before IPv6, then by address bytes, then by port.

#include <array>
#include <compare>
#include <cstdint>
#include <span>
#include <string>

namespace veltrix::rdm {

struct NodeAddress {
  enum class Family : std::uint8_t { V4, V6 };

  Family family = Family::V4;
  // The address in network order; an IPv4 address uses the first four bytes
  // and leaves the rest zero.
  std::array<std::uint8_t, 16> bytes{};
  std::uint16_t port = 0;

  static NodeAddress v4(const std::array<std::uint8_t, 4>& ip, std::uint16_t port);
  static NodeAddress v6(const std::array<std::uint8_t, 16>& ip, std::uint16_t port);

  bool is_v4() const { return family == Family::V4; }
  // The address bytes: 4 for IPv4, 16 for IPv6.
  std::span<const std::uint8_t> ip() const {
    return std::span<const std::uint8_t>(bytes).first(is_v4() ? 4 : 16);
  }
  // The same address with another port.
  NodeAddress with_port(std::uint16_t new_port) const {
    NodeAddress a = *this;
    a.port = new_port;
    return a;
  }
  // Whether two addresses name the same host (the port not compared).
  bool same_ip(const NodeAddress& other) const {
    return family == other.family && bytes == other.bytes;
  }

  // The address alone: dotted "2.0.0.10", or the IPv6 text form ("::1").
  std::string ip_string() const;
  // "a.b.c.d:port" for IPv4 ("2.0.0.10:6454"), "[ipv6]:port" for IPv6.
  std::string to_string() const;

  friend bool operator==(const NodeAddress&, const NodeAddress&) = default;
  friend auto operator<=>(const NodeAddress&, const NodeAddress&) = default;
};

}  // namespace veltrix::rdm
