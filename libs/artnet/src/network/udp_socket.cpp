/*
 * Wraps a datagram socket so that callers deal in NodeAddress values and errno results. bind opens
 * a descriptor, sets it up and hands it over by move; to_sockaddr and from_sockaddr translate
 * addresses on the way out and in. Sending and receiving change no member and build their address
 * on the stack.
 */
#include "network/udp_socket.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace veltrix::artnet::detail {

namespace {

// Returns the length of the family's own structure, which bind and sendto take beside the address.
// Ports are swapped from host order here; address bytes are copied as they stand.
socklen_t to_sockaddr(const rdm::NodeAddress& a, sockaddr_storage& out) {
  std::memset(&out, 0, sizeof out);
  if (a.is_v4()) {
    auto* in = reinterpret_cast<sockaddr_in*>(&out);
    in->sin_family = AF_INET;
    in->sin_port = htons(a.port);
    std::memcpy(&in->sin_addr, a.bytes.data(), 4);
    return sizeof(sockaddr_in);
  }
  auto* in6 = reinterpret_cast<sockaddr_in6*>(&out);
  in6->sin6_family = AF_INET6;
  in6->sin6_port = htons(a.port);
  std::memcpy(&in6->sin6_addr, a.bytes.data(), 16);
  return sizeof(sockaddr_in6);
}

rdm::NodeAddress from_sockaddr(const sockaddr_storage& s) {
  if (s.ss_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&s);
    std::array<std::uint8_t, 16> ip{};
    std::memcpy(ip.data(), &in6->sin6_addr, 16);
    return rdm::NodeAddress::v6(ip, ntohs(in6->sin6_port));
  }
  const auto* in = reinterpret_cast<const sockaddr_in*>(&s);
  std::array<std::uint8_t, 4> ip{};
  std::memcpy(ip.data(), &in->sin_addr, 4);
  return rdm::NodeAddress::v4(ip, ntohs(in->sin_port));
}

}  // namespace

// Closes the descriptor held so far, then leaves the source at -1 so that its destructor does not
// close the one taken over.
UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

UdpSocket::~UdpSocket() {
  if (fd_ >= 0) ::close(fd_);
}

Result<UdpSocket, int> UdpSocket::bind(const rdm::NodeAddress& address,
                                       std::chrono::milliseconds read_timeout,
                                       bool broadcast, int receive_buffer) {
  const int fd = ::socket(address.is_v4() ? AF_INET : AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Err{errno};
  // Owned from here on: each early return below closes the descriptor, after errno has been copied
  // into the result.
  UdpSocket socket(fd);
  sockaddr_storage sa;
  const socklen_t len = to_sockaddr(address, sa);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&sa), len) != 0) return Err{errno};
  const int on = 1;
  if (broadcast && ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
    return Err{errno};
  // Split into whole seconds and microseconds: 1500 ms becomes 1 and 500000. A zero timeout waits
  // without end.
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(read_timeout.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((read_timeout.count() % 1000) * 1000);
  if (::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0) return Err{errno};
  // A request the system caps (net.core.rmem_max) still raises the buffer
  // as far as it allows, so a refusal is no failure.
  if (receive_buffer > 0) (void)::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  return socket;
}

int UdpSocket::send_to(std::span<const std::uint8_t> datagram, const rdm::NodeAddress& to) const {
  sockaddr_storage sa;
  const socklen_t len = to_sockaddr(to, sa);
  const ssize_t sent = ::sendto(fd_, datagram.data(), datagram.size(), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&sa), len);
  return sent < 0 ? errno : 0;
}

Result<UdpSocket::Received, int> UdpSocket::receive(std::span<std::uint8_t> buffer,
                                                    bool wait) const {
  sockaddr_storage sa{};
  socklen_t len = sizeof sa;
  // MSG_DONTWAIT holds for this call alone and leaves the descriptor's mode as it is. A result of
  // 0 is an empty datagram, not an error, and is returned with length 0.
  const ssize_t n = ::recvfrom(fd_, buffer.data(), buffer.size(), wait ? 0 : MSG_DONTWAIT,
                               reinterpret_cast<sockaddr*>(&sa), &len);
  if (n < 0) return Err{errno};
  return Received{static_cast<std::size_t>(n), from_sockaddr(sa)};
}

rdm::NodeAddress UdpSocket::local_address() const {
  sockaddr_storage sa{};
  socklen_t len = sizeof sa;
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len);
  return from_sockaddr(sa);
}

}  // namespace veltrix::artnet::detail
