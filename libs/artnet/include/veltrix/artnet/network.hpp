#pragma once
// Network: the bench's one Art-Net endpoint. It owns a UDP socket, the state
// every line opened on it shares, and two threads: "art-net receive" reads
// every datagram and files what it means (poll replies, tables of devices,
// RDM replies, nodes reporting that something else drives a held port), and
// "art-net dmx" keeps held DMX output alive and polls the nodes it drives.
// One lock guards the whole state and one condition variable wakes every
// waiter. A rig is one Network with one ArtNetTransport per universe.
//
//   auto network = Network::bind(NodeAddress::v4({127, 0, 0, 1}, 0));
//   auto nodes = (*network)->poll_node(node_address, 1s);
//   auto line = (*network)->open(node_address, universe);   // an RdmTransport
//
// Handed out shared; dropping the last reference ends every held output with
// its zero frame, asks nodes that owe one, then stops and joins the threads.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "veltrix/artnet/artnet_error.hpp"
#include "veltrix/artnet/polled_node.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/rdm/clock.hpp"
#include "veltrix/rdm/node_address.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::artnet {

class ArtNetTransport;

namespace detail {
struct Shared;
struct NetworkAccess;
struct LineState;
}

using rdm::Duration;
using rdm::Instant;
using std::chrono::milliseconds;

// One line of the network: a universe at a node's IP address (the UDP port
// is not part of it: two nodes on one IP with one universe are one line).
struct Line {
  rdm::PortAddress universe;
  rdm::NodeAddress node;  // the IP address, port 0

  static Line of(rdm::PortAddress universe, const rdm::NodeAddress& address) {
    return {universe, address.with_port(0)};
  }
  friend bool operator==(const Line&, const Line&) = default;
  friend auto operator<=>(const Line&, const Line&) = default;
};

// The network's own times; tests shorten them.
struct NetworkTimes {
  milliseconds read_timeout{100};   // the receive thread's socket timeout
  milliseconds dmx_cadence{100};    // the DMX thread's step
  milliseconds keep_alive{1000};    // resend a held frame after this
  milliseconds watch_poll{1000};    // poll a driven node after this
  milliseconds owed_unconfirmed{8000};  // an owed zero frame nobody confirmed expires
  milliseconds owed_confirmed{3000};    // an owed zero frame a node confirmed expires
  // A held node that leaves this many watch polls in a row unanswered has
  // stopped answering: its hold ends, the zero frame owed until it answers.
  std::uint32_t silent_polls = 3;
  milliseconds owed_silent{60000};      // an owed zero frame of a silent node expires
};

// What poll_port found.
struct PortPoll {
  enum class Kind : std::uint8_t { Listed, NodeAnswered, Silent };
  Kind kind = Kind::Silent;
  std::optional<ArtPollReply> reply;  // Listed: the first reply that lists the port

  friend bool operator==(const PortPoll&, const PortPoll&) = default;
};

class Network : public std::enable_shared_from_this<Network> {
 public:
  // Binds the socket (broadcast on, 100 ms read timeout, no address reuse)
  // and starts both threads. Io with the failing call's error.
  // `clock` runs the network's timers and waits: the DMX thread sleeps its
  // step on it and times held frames, watch polls, silent nodes and owed zero
  // frames by it, as a line times how recently its hold ended or was taken;
  // the waits for a node's answers (polls, replies, tables) and the pauses of
  // a port check and a rediscovery end by it, and what the receive thread
  // files is stamped with its time. None: the system's clock. Any other
  // clock moves only when its owner moves it, and wakes no waiter itself:
  // its owner moves it on to the nearest wait's end (tests/wait_pacer.hpp).
  static Result<std::shared_ptr<Network>, ArtNetError> bind(const rdm::NodeAddress& address,
                                                            NetworkTimes times = {},
                                                            std::shared_ptr<rdm::Clock> clock = {});
  // bind on 0.0.0.0 port 6454.
  static Result<std::shared_ptr<Network>, ArtNetError> bind_default();

  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;
  ~Network();

  // The address the socket is bound to (with the port the system chose).
  rdm::NodeAddress local_address() const;

  // Registers the line of `universe` at `node` and gives its transport.
  // ReceiverStopped, or AlreadyOpen when the line is open already.
  Result<std::unique_ptr<ArtNetTransport>, ArtNetError> open(const rdm::NodeAddress& node,
                                                            rdm::PortAddress universe);

  // --- polls (every one sends ArtPoll and reads the replies the receive
  //     thread queues while it listens)
  // ArtPoll to `target` (a second one at a quarter of the wait); gathers
  // every reply for the whole wait. One entry per (source, BindIndex), the
  // latest, sorted by source then BindIndex.
  Result<std::vector<PolledNode>, ArtNetError> poll(const rdm::NodeAddress& target, Duration wait);
  // As poll, to one node; ends once that node has been quiet for twice its
  // first answer's delay (at least 100 ms).
  Result<std::vector<PolledNode>, ArtNetError> poll_node(const rdm::NodeAddress& node,
                                                         Duration wait);
  // Asks one node about one port, `attempts` times with `wait` each.
  Result<PortPoll, ArtNetError> poll_port(const rdm::NodeAddress& node, rdm::PortAddress universe,
                                          Duration wait, unsigned attempts);
  // Ends output an interrupted run left on a node port: true when the port
  // was left alone (it outputs under LTP merging), false when the zero frame
  // went out. NoSuchPort, NoPollReply, Io, ReceiverStopped.
  Result<bool, ArtNetError> end_left_output(const rdm::NodeAddress& node,
                                            rdm::PortAddress universe, Duration wait);

  // --- line state
  // A complete table of `line` newer than the `seen`-th, waiting until
  // `deadline` (on the network's clock); none at the deadline. ReceiverStopped.
  Result<std::optional<std::pair<Instant, std::vector<rdm::Uid>>>, ArtNetError> next_table(
      const Line& line, std::uint64_t seen, Instant deadline);
  // (tables, naks) of the line; (0, 0) when it is not open.
  std::pair<std::uint64_t, std::uint64_t> tod_counts(const Line& line);
  // Ends the bench's DMX output on the line with its zero frame.
  void end_hold(const Line& line);
  // Forgets why the line's output was ended.
  void clear_ended(const Line& line);
  // The program's last release (core::add_last_release, added by the first
  // bind): every hold of every network of the process ends with its frame
  // at zero, encoded when the hold began, and no hold begins after (a
  // frame then fails ReceiverStopped). Allocates nothing and starts no
  // thread; a network whose lock stays held for 50 ms is passed over.
  static void release_every_hold() noexcept;

  const NetworkTimes& times() const;

 private:
  friend class ArtNetTransport;
  friend struct detail::NetworkAccess;
  struct Private {};

 public:
  Network(Private, std::shared_ptr<detail::Shared> shared);

 private:
  std::shared_ptr<detail::Shared> shared_;
  std::thread receive_;
  std::thread dmx_;
};

}  // namespace veltrix::artnet
