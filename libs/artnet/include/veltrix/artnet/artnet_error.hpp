#pragma once
// ArtNetError: the one error of the Art-Net side (network, polls, transport).
// Each case carries the values its sentence names: the node's IP address, the
// universe, the wait. Leaving a transport it travels inside
// rdm::TransportError (TransportError::wrap), reading "transport: {sentence}".
//
//   return ArtNetError::no_such_port(node, universe);
//   error.message();  // "2.0.0.10 has no output on universe 0:0:1"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "veltrix/artnet/encode_error.hpp"
#include "veltrix/rdm/node_address.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::artnet {

// A node's failsafe setting: Status3 bits 7-6 of its ArtPollReply.
enum class Failsafe : std::uint8_t { HoldLast = 0, Zero = 1, Full = 2, Scene = 3 };

// "hold its last frame", "go to zero", "go to full", "play its stored scene".
const char* words(Failsafe failsafe);

class ArtNetError {
 public:
  enum class Kind : std::uint8_t {
    Io,
    ReceiverStopped,
    AlreadyOpen,
    NoSuchPort,
    RdmDisabled,
    NoTable,
    TableNotReady,
    DiscoveryTimeout,
    NoTableAfterFlush,
    DiscoveryCancelled,
    DiscoveryIsTheNodes,
    NoPollReply,
    PortDriven,
    PortIsSacn,
    FailsafeLights,
    Encode,
  };

  using Node = rdm::NodeAddress;  // rendered as its IP address alone
  using Seconds = std::chrono::seconds;

  // `code` is the errno value of the failed system call.
  static ArtNetError io(int code);
  // A thread of the network's own could not be started (Io, with `code`
  // from the failed start): the machine's thread limit, or no memory for
  // a thread's stack, said as such rather than as a socket's failure.
  static ArtNetError no_thread(int code);
  static ArtNetError receiver_stopped(std::string reason);
  static ArtNetError already_open(const Node& node, rdm::PortAddress universe);
  static ArtNetError no_such_port(const Node& node, rdm::PortAddress universe);
  static ArtNetError rdm_disabled(const Node& node, rdm::PortAddress universe);
  static ArtNetError no_table(const Node& node, rdm::PortAddress universe, Seconds waited);
  static ArtNetError table_not_ready(const Node& node, rdm::PortAddress universe);
  static ArtNetError discovery_timeout(const Node& node, rdm::PortAddress universe, Seconds waited);
  static ArtNetError no_table_after_flush(const Node& node, rdm::PortAddress universe,
                                          Seconds waited);
  static ArtNetError discovery_cancelled(const Node& node, rdm::PortAddress universe);
  static ArtNetError discovery_is_the_nodes();
  static ArtNetError no_poll_reply(const Node& node, rdm::PortAddress universe);
  // The node reports output on the port. `ours_recently`: the bench's own
  // hold there ended moments ago, and the node may still be reporting it.
  static ArtNetError port_driven(const Node& node, std::string name, rdm::PortAddress universe,
                                 bool ours_recently);
  // PortDriven on a port another source took from the bench's hold moments
  // ago; `by` names that source as the node's reply did ("another source",
  // "an sACN source").
  static ArtNetError port_taken(const Node& node, std::string name, rdm::PortAddress universe,
                                std::string by);
  static ArtNetError port_is_sacn(const Node& node, std::string name, rdm::PortAddress universe);
  static ArtNetError failsafe_lights(const Node& node, std::string name, Failsafe failsafe);
  static ArtNetError encode(EncodeError error);

  Kind kind() const { return kind_; }
  const Node& node() const { return node_; }
  rdm::PortAddress universe() const { return universe_; }
  Seconds waited() const { return waited_; }
  const std::string& name() const { return text_; }  // PortDriven, PortIsSacn, FailsafeLights
  const std::string& reason() const { return text_; }  // ReceiverStopped
  bool ours_recently() const { return flag_; }
  const std::string& taken_by() const { return by_; }  // PortDriven: empty unless taken
  Failsafe failsafe() const { return failsafe_; }
  const EncodeError& encode_error() const { return encode_; }
  int os_error() const { return os_error_; }

  // The sentence of the case.
  std::string message() const;
  // The system error behind Io; none for every other case.
  std::optional<std::error_code> source() const;

  friend bool operator==(const ArtNetError&, const ArtNetError&) = default;

 private:
  explicit ArtNetError(Kind kind) : kind_(kind) {}
  ArtNetError(Kind kind, const Node& node, rdm::PortAddress universe)
      : kind_(kind), node_(node), universe_(universe) {}

  Kind kind_;
  Node node_{};
  rdm::PortAddress universe_{};
  Seconds waited_{};
  std::string text_;
  std::string by_;
  bool flag_ = false;
  Failsafe failsafe_ = Failsafe::HoldLast;
  EncodeError encode_{};
  int os_error_ = 0;
};

}  // namespace veltrix::artnet
