#pragma once
// ArtNetTransport: the RdmTransport of one universe of an Art-Net node, made
// by Network::open. RDM requests travel in ArtRdm (one at a time per node
// until its replies report a FifoMax; replies a node sends as controller with
// its own UID are rewritten to the bench's); discovery is the node's table of
// devices (ArtTodRequest, ArtTodControl AtcFlush to rediscover); DMX is held
// on the port once a poll shows nothing else drives it and its failsafe would
// not light the fixture, and the network's DMX thread keeps it alive.
// Errors are ArtNetError inside TransportError ("transport: {sentence}").
// Used by one thread at a time; the lines of one network run concurrently.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/artnet/artnet_error.hpp"
#include "veltrix/artnet/network.hpp"
#include "veltrix/rdm/transport.hpp"

namespace veltrix::artnet {

// The transport's waits; tests shorten them.
struct TransportTimes {
  Duration reply_wait = std::chrono::seconds(1);       // an ordinary request's reply
  Duration table_wait = std::chrono::seconds(3);       // an ArtTodData after each ArtTodRequest
  Duration discovery_limit = std::chrono::seconds(60); // the longest rediscovery
  Duration quiet_wait = std::chrono::seconds(3);       // rediscovery: a table this old, node answering
  Duration settle_wait = std::chrono::seconds(10);     // rediscovery: a table this old, in any case
  Duration poll_wait = std::chrono::milliseconds(1200);  // a poll of the node's port
  Duration pass_gap = std::chrono::milliseconds(250);  // between rediscovery passes
  // Output still reported this long after the bench's own hold ended is
  // taken as that hold's; a port taken from a hold this long ago, as the
  // other source's.
  Duration ours_recently = std::chrono::seconds(10);
};

class ArtNetTransport final : public rdm::RdmTransport {
 public:
  // Ends a held output with its zero frame and unregisters the line.
  ~ArtNetTransport() override;
  ArtNetTransport(const ArtNetTransport&) = delete;
  ArtNetTransport& operator=(const ArtNetTransport&) = delete;

  TransportTimes times;

  Result<rdm::MaybeReply, rdm::TransportError> send_request(rdm::ByteView request) override;
  Result<rdm::PatientReply, rdm::TransportError> send_request_patiently(rdm::ByteView request,
                                                                        Duration patience) override;
  // Always DiscoveryIsTheNodes; nothing is sent.
  Result<rdm::MaybeReply, rdm::TransportError> send_discovery(rdm::ByteView request) override;
  bool can_send_dmx() override { return true; }
  Status<rdm::TransportError> send_dmx(const rdm::DmxFrame& frame) override;
  void stop_dmx() override;
  bool stop_ends_output() override { return true; }
  std::optional<std::string> dmx_ended() override;
  std::optional<rdm::DmxFrame> held_dmx() override;
  std::vector<rdm::wire::Heard> heard() override { return heard_; }
  Result<std::optional<std::vector<rdm::Uid>>, rdm::TransportError> known_devices(
      bool fresh, const rdm::StopCheck& stop) override;
  std::optional<rdm::PortAddress> universe() override { return universe_; }
  std::optional<rdm::NodeAddress> node() override { return node_; }

  // The code of a note in heard(): an ArtRdm that was not the reply.
  static constexpr std::uint8_t kHeardCode = 131;

 private:
  friend class Network;
  struct Reply {
    Bytes bytes;
    Duration after;
  };
  struct Taken;

  ArtNetTransport(std::shared_ptr<Network> network, std::shared_ptr<detail::Shared> shared,
                  detail::LineState& state, const rdm::NodeAddress& node, rdm::PortAddress universe);

  Result<std::optional<Reply>, ArtNetError> exchange(rdm::ByteView request, Duration wait);
  Result<std::vector<rdm::Uid>, ArtNetError> table();
  Result<std::vector<rdm::Uid>, ArtNetError> rediscover(const rdm::StopCheck& stop);
  Status<ArtNetError> dmx(const rdm::DmxFrame& frame);
  // The node's name as its reply showed it, once nothing stands in the way.
  Result<std::string, ArtNetError> check_port_before_output();
  Status<ArtNetError> send(const Bytes& datagram);

  std::shared_ptr<Network> network_;
  std::shared_ptr<detail::Shared> shared_;
  // The line's entry in the network's state, from this transport's opening
  // to its closing; read and written under the network's lock.
  detail::LineState& state_;
  rdm::NodeAddress node_;
  rdm::PortAddress universe_;
  Line line_;
  std::vector<rdm::wire::Heard> heard_;
  std::optional<rdm::Uid> node_uid_;
  std::optional<std::uint8_t> node_tn_;
  // The last ArtDmx datagram sent, rewritten in place for the next frame.
  Bytes frame_;
};

}  // namespace veltrix::artnet
