/*
 * Reads and writes IP addresses and address-with-port pairs as text. parse_socket_address splits
 * the host from the port and hands the host to IpAddress::parse, which takes numeric addresses, so
 * no name is looked up. An IPv4 address sits in the first four bytes with v6 unset, and the other
 * methods choose by that flag how many bytes to read.
 */
#include "veltrix/mcp/http/address.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>

namespace veltrix::mcp::http {

IpAddress IpAddress::v4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  IpAddress ip;
  ip.bytes[0] = a;
  ip.bytes[1] = b;
  ip.bytes[2] = c;
  ip.bytes[3] = d;
  return ip;
}

std::optional<IpAddress> IpAddress::parse(std::string_view text) {
  // inet_pton needs a terminated string, which a string_view does not promise.
  const std::string s(text);
  IpAddress ip;
  if (::inet_pton(AF_INET, s.c_str(), ip.bytes.data()) == 1) return ip;
  if (::inet_pton(AF_INET6, s.c_str(), ip.bytes.data()) != 1) return std::nullopt;
  static constexpr std::array<std::uint8_t, 12> kMapped{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  if (std::equal(kMapped.begin(), kMapped.end(), ip.bytes.begin())) {
    return v4(ip.bytes[12], ip.bytes[13], ip.bytes[14], ip.bytes[15]);
  }
  ip.v6 = true;
  return ip;
}

bool IpAddress::is_loopback() const {
  if (!v6) return bytes[0] == 127;
  return std::all_of(bytes.begin(), bytes.end() - 1, [](auto b) { return b == 0; }) &&
         bytes[15] == 1;
}

bool IpAddress::is_unspecified() const {
  const auto end = v6 ? bytes.end() : bytes.begin() + 4;
  return std::all_of(bytes.begin(), end, [](auto b) { return b == 0; });
}

std::string IpAddress::to_string() const {
  char text[INET6_ADDRSTRLEN] = {};
  ::inet_ntop(v6 ? AF_INET6 : AF_INET, bytes.data(), text, sizeof text);
  return text;
}

std::string SocketAddress::to_string() const {
  const std::string port_text = std::to_string(port);
  return ip.v6 ? "[" + ip.to_string() + "]:" + port_text : ip.to_string() + ":" + port_text;
}

std::optional<SocketAddress> parse_socket_address(std::string_view text) {
  std::string_view host;
  std::string_view port;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find(']');
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':')
      return std::nullopt;
    // In "[::1]:8080" close is 4, so the host is the 3 characters "::1" and the port starts at
    // index 6.
    host = text.substr(1, close - 1);
    if (host.find(':') == std::string_view::npos) return std::nullopt;  // IPv6 only in brackets
    port = text.substr(close + 2);
  } else {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos)
      return std::nullopt;
    host = text.substr(0, colon);
    if (host.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
    port = text.substr(colon + 1);
  }
  auto ip = IpAddress::parse(host);
  std::uint16_t number = 0;
  const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
  // The whole port must be digits that fit 16 bits: "80x" stops early and "65536" overflows, so
  // both give nothing, while 0 is taken.
  if (!ip || port.empty() || ec != std::errc() || end != port.data() + port.size())
    return std::nullopt;
  return SocketAddress{*ip, number};
}

}  // namespace veltrix::mcp::http
