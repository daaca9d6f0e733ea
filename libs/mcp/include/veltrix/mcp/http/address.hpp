#pragma once
// IP and socket addresses as the assistant server keeps them: an IPv4 address
// in 4 bytes, an IPv6 one in 16; an IPv4-mapped IPv6 address (::ffff:a.b.c.d)
// is held as the IPv4 address.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrix::mcp::http {

struct IpAddress {
  bool v6 = false;
  std::array<std::uint8_t, 16> bytes{};  // IPv4 in the first 4

  static IpAddress v4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d);
  // From the standard textual form ("127.0.0.1", "::1"); none for anything
  // else. A mapped IPv4 address becomes the IPv4 address.
  static std::optional<IpAddress> parse(std::string_view text);

  // 127.0.0.0/8 or exactly ::1.
  bool is_loopback() const;
  bool is_unspecified() const;
  std::string to_string() const;

  friend bool operator==(const IpAddress&, const IpAddress&) = default;
};

struct SocketAddress {
  IpAddress ip = IpAddress::v4(127, 0, 0, 1);
  std::uint16_t port = 0;

  // "127.0.0.1:5000", "[::1]:5000".
  std::string to_string() const;
  friend bool operator==(const SocketAddress&, const SocketAddress&) = default;
};

// "a.b.c.d:port" or "[v6]:port", nothing else (host names are not
// resolved); none for any other text.
std::optional<SocketAddress> parse_socket_address(std::string_view text);

}  // namespace veltrix::mcp::http
