#pragma once
// A plain UDP peer on a loopback address for the simulated node's tests:
// sends encoded packets to the node and gathers what comes back.

#include <chrono>
#include <thread>
#include <vector>

#include "network/udp_socket.hpp"
#include "veltrix/artnet/packet.hpp"

namespace veltrix::artnet::test {

using namespace std::chrono_literals;

class SimClient {
 public:
  explicit SimClient(rdm::NodeAddress node, std::array<std::uint8_t, 4> ip = {127, 0, 0, 1})
      : node_(node) {
    socket_ = std::move(*detail::UdpSocket::bind(rdm::NodeAddress::v4(ip, 0), 10ms));
  }

  rdm::NodeAddress address() const { return socket_.local_address(); }
  void send(const Bytes& datagram) const { (void)socket_.send_to(datagram, node_); }

  // Every datagram that arrives within `window`, as received.
  std::vector<Bytes> gather_raw(std::chrono::milliseconds window) const {
    std::vector<Bytes> out;
    const auto end = std::chrono::steady_clock::now() + window;
    std::vector<std::uint8_t> buffer(2048);
    while (std::chrono::steady_clock::now() < end) {
      auto r = socket_.receive(buffer);
      if (r) out.emplace_back(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(r->length));
    }
    return out;
  }
  // Every packet that arrives within `window`.
  std::vector<Packet> gather(std::chrono::milliseconds window) const {
    std::vector<Packet> out;
    for (const Bytes& datagram : gather_raw(window)) {
      if (auto p = Packet::decode(datagram)) out.push_back(*p);
    }
    return out;
  }
  template <class T>
  std::vector<T> gather_of(std::chrono::milliseconds window) const {
    std::vector<T> out;
    for (const Packet& p : gather(window)) {
      if (const auto* t = p.as<T>()) out.push_back(*t);
    }
    return out;
  }
  // The first packet of kind T within `limit`, with when it came.
  template <class T>
  std::optional<std::pair<T, std::chrono::steady_clock::time_point>> first_of(
      std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::vector<std::uint8_t> buffer(2048);
    while (std::chrono::steady_clock::now() < end) {
      auto r = socket_.receive(buffer);
      if (!r) continue;
      auto p = Packet::decode(ByteView(buffer).first(r->length));
      if (p && p->as<T>()) return std::pair{*p->as<T>(), std::chrono::steady_clock::now()};
    }
    return std::nullopt;
  }
  // The ArtPollReply of every port, from one ArtPoll. The node sends them in
  // one burst once its thread runs, which on a busy machine can be well
  // after the poll: wait up to 5 s for the first, then take the burst until
  // 150 ms pass with nothing more.
  std::vector<ArtPollReply> poll() const {
    send(ArtPoll{}.encode());
    std::vector<ArtPollReply> out;
    std::vector<std::uint8_t> buffer(2048);
    auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end) {
      auto r = socket_.receive(buffer);
      if (!r) continue;
      auto p = Packet::decode(ByteView(buffer).first(r->length));
      if (!p || !p->as<ArtPollReply>()) continue;
      out.push_back(*p->as<ArtPollReply>());
      end = std::chrono::steady_clock::now() + 150ms;
    }
    return out;
  }

 private:
  rdm::NodeAddress node_;
  detail::UdpSocket socket_;
};

}  // namespace veltrix::artnet::test
