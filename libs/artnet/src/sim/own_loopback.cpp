#include "veltrix/artnet/sim/own_loopback.hpp"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace veltrix::artnet::sim {

namespace {

// Whether a UDP socket binds at `address` (any port).
bool loopback_binds(const rdm::NodeAddress& address) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = 0;
  std::memcpy(&sa.sin_addr, address.bytes.data(), 4);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0;
  ::close(fd);
  return bound;
}

}  // namespace

rdm::NodeAddress loopback_for(pid_t pid) {
  const auto id = static_cast<std::uint32_t>(pid);
  // The second byte is at least 1, so the result is never 127.0.0.1. Process id 70000 (0x11170)
  // gives 127.2.17.112.
  return rdm::NodeAddress::v4({127, static_cast<std::uint8_t>(1 + ((id >> 16) & 0x7F)),
                               static_cast<std::uint8_t>((id >> 8) & 0xFF), static_cast<std::uint8_t>(id & 0xFF)},
                              0);
}

rdm::NodeAddress own_loopback() {
  static const rdm::NodeAddress chosen = [] {
    const rdm::NodeAddress own = loopback_for(::getpid());
    return loopback_binds(own) ? own : rdm::NodeAddress::v4({127, 0, 0, 1}, 0);
  }();
  return chosen;
}

}  // namespace veltrix::artnet::sim
