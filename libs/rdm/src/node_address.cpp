/*
 * Builds IPv4 and IPv6 addresses with a port and formats them as text. Both families share one
 * 16-byte array, of which IPv4 uses the first four bytes.
 */
#include "veltrix/rdm/node_address.hpp"

#include <arpa/inet.h>

#include <algorithm>

namespace veltrix::rdm {

NodeAddress NodeAddress::v4(const std::array<std::uint8_t, 4>& ip, std::uint16_t port) {
  // The family is not set here, so this relies on a new NodeAddress being IPv4.
  NodeAddress a;
  std::copy(ip.begin(), ip.end(), a.bytes.begin());
  a.port = port;
  return a;
}

NodeAddress NodeAddress::v6(const std::array<std::uint8_t, 16>& ip, std::uint16_t port) {
  NodeAddress a;
  a.family = Family::V6;
  a.bytes = ip;
  a.port = port;
  return a;
}

std::string NodeAddress::ip_string() const {
  if (is_v4()) {
    std::string text;
    for (std::size_t i = 0; i < 4; ++i) {
      if (i) text += '.';
      text += std::to_string(bytes[i]);
    }
    return text;
  }
  // INET6_ADDRSTRLEN leaves room for the longest IPv6 text and its terminator.
  char text[INET6_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET6, bytes.data(), text, sizeof text);
  return text;
}

std::string NodeAddress::to_string() const {
  const std::string port_text = std::to_string(port);
  // The brackets keep the colon before the port apart from those inside an IPv6 address.
  return is_v4() ? ip_string() + ':' + port_text : '[' + ip_string() + "]:" + port_text;
}

}  // namespace veltrix::rdm
