#pragma once
// A UDP socket of either family, owned (closed on destruction): bind with
// (optionally) SO_BROADCAST and a receive timeout, send to and receive from a NodeAddress.
// Errors are errno values. Send and receive may run on different threads at once.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/node_address.hpp"

namespace veltrix::artnet::detail {

class UdpSocket {
 public:
  UdpSocket() = default;
  UdpSocket(UdpSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  UdpSocket& operator=(UdpSocket&& other) noexcept;
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;
  ~UdpSocket();

  // Binds to `address` (port 0: the system chooses); broadcast on unless
  // `broadcast` is false; reads time out after `read_timeout`. No
  // SO_REUSEADDR: a taken port fails. `receive_buffer` asks for a receive
  // buffer of that many bytes (the system may give less; 0 keeps its default).
  static Result<UdpSocket, int> bind(const rdm::NodeAddress& address,
                                     std::chrono::milliseconds read_timeout,
                                     bool broadcast = true, int receive_buffer = 0);

  // 0, or the errno of the failed send.
  int send_to(std::span<const std::uint8_t> datagram, const rdm::NodeAddress& to) const;

  struct Received {
    std::size_t length = 0;
    rdm::NodeAddress from;
  };
  // One datagram into `buffer` (cut to its size), or the errno. Without
  // `wait` it does not block: EAGAIN when nothing is queued.
  Result<Received, int> receive(std::span<std::uint8_t> buffer, bool wait = true) const;

  // The descriptor, to wait on it with poll().
  int native_handle() const { return fd_; }

  rdm::NodeAddress local_address() const;

 private:
  explicit UdpSocket(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace veltrix::artnet::detail
