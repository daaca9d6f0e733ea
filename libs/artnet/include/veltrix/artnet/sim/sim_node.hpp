#pragma once
// SimNode: a simulated Art-Net node on a UDP socket of this machine, with one
// output port per universe, each driving a simulated RDM line. It answers
// ArtPoll (one ArtPollReply per port), ArtTodRequest and ArtTodControl (tables
// of devices in blocks of 200 UIDs, rediscovery after AtcFlush), ArtRdm (a
// queue per port with the node's admission limit) and ArtDmx (sources merged
// highest- or latest-takes-precedence and handed to the line), so the bench's
// Art-Net side can be used and tested without hardware.
//
//   auto node = SimNode::start(NodeAddress::v4({127, 0, 0, 1}, 0), *rig_from_env(bench()));
//   if (!node) print(node.error().message());
//   auto network = Network::bind(NodeAddress::v4({127, 0, 0, 1}, 0));
//   auto polled = (*network)->poll_node(node->addr(), 1s);
//
// ArtPoll is answered with one ArtPollReply per port (bind indexes 1 to 255);
// a node of more than 255 ports puts up to four ports of one net and sub-net
// in each reply instead.
// The node answers any sender and sends only to addresses it has heard from;
// it has no broadcast, so bind it to loopback. Threads: "sim node" reads the
// socket, "sim port {n}" answers port n's RDM requests one at a time, and a
// short-lived "sim discovery" runs each rediscovery. One lock serialises all
// work on the node's lines. Dropping the SimNode stops and joins its threads
// (within about 20 ms, after any request in hand); a rediscovery under way
// stops with it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/rdm/clock.hpp"
#include "veltrix/rdm/node_address.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::artnet::sim {

using rdm::Duration;

// One port of a node before it starts.
struct SimPort {
  rdm::sim::SimResponder line;  // the simulated line behind the port
  rdm::PortAddress universe{};
  bool rdm = true;  // the port speaks RDM
};

// The node's settings.
struct SimNodeOptions {
  std::string name = "Veltrix simulated node";  // LongName of every ArtPollReply
  // A port waits this long after taking an ArtRdm before its line answers.
  Duration rdm_delay = std::chrono::milliseconds(25);
  // How long a rediscovery after AtcFlush takes before its table is published.
  Duration discovery_time = std::chrono::seconds(1);
  // A DMX source heard within this time makes GoodOutputA say data is output.
  Duration dmx_timeout = std::chrono::seconds(6);
  // How long a DMX source is remembered (counted as merging, kept for the
  // merge); tests shorten it.
  Duration source_life = std::chrono::seconds(10);
  // ArtRdm replies go to every RDM controller heard, not only the asker.
  bool rdm_to_all = false;
  // Latest-takes-precedence merging; off is highest-takes-precedence.
  bool ltp = false;
  // Status3 bits 7-6: 0 hold last, 1 zero, 2 full, 3 playback scene.
  std::uint8_t failsafe = 0;
  // FifoMax of the replies and the node-wide admission limit; 0 admits one
  // request per port.
  std::uint8_t rdm_queue = 4;
  // Asked while the start discovers its ports' lines (before every message
  // and through each paced answer): once it answers true the start ends
  // and fails with ECANCELED, leaving nothing running.
  std::function<bool()> stop{};
  // What the DMX timeout and a source's life are measured on (tests move a
  // fake one on); none: the system's clock.
  std::shared_ptr<rdm::Clock> clock{};
};

// What a node has done since it started, all told: the word a test waits
// on to know the node has seen and answered what it was sent.
struct SimNodeActivity {
  std::uint64_t datagrams = 0;    // datagrams read and handled (answered, queued or dropped)
  std::uint64_t polls = 0;        // ArtPolls answered
  std::uint64_t rdm_taken = 0;    // ArtRdm requests taken into a port's queue
  std::uint64_t rdm_handled = 0;  // of them, those the port's line has handled (answered or not)
  std::uint64_t rediscoveries = 0;  // rediscoveries begun (after AtcFlush)
  std::uint64_t rediscovered = 0;   // of them, those that ended (published, or superseded)
  std::uint64_t sent_bytes = 0;     // datagram bytes sent, all told
};

namespace detail {
struct Node;
class SimNodeStarter;
}  // namespace detail

class SimNode {
 public:
  // Binds the socket (20 ms receive timeout, no broadcast), discovers every
  // RDM port's line once, and starts the port threads and the node thread.
  // The system's error when the socket cannot be bound or set up or a thread
  // cannot be started, ECANCELED when `options.stop` stopped it; a failed
  // start leaves nothing running.
  static Result<SimNode, IoError> start(const rdm::NodeAddress& address,
                                        std::vector<SimPort> ports, SimNodeOptions options = {});

  SimNode(SimNode&&) noexcept = default;
  SimNode& operator=(SimNode&& other) noexcept;
  SimNode(const SimNode&) = delete;
  SimNode& operator=(const SimNode&) = delete;
  // Stops the node and waits for its port threads, then its node thread.
  ~SimNode();

  // The address the node is bound to, with the port the system chose.
  rdm::NodeAddress addr() const;

  // What the node has done so far.
  SimNodeActivity activity() const;
  // Waits until `done` holds of what the node has done, at most `limit`;
  // false when it did not hold by then.
  bool wait_for(const std::function<bool(const SimNodeActivity&)>& done, Duration limit) const;
  // Waits until the node has handled every datagram that reached it before
  // this call (it sends itself a marker, which its socket queues behind
  // them), its ports have handled every RDM request they took, and no
  // rediscovery runs: what it owes for what it was sent has gone. False
  // when that takes longer than `limit`.
  bool settled(Duration limit) const;

 private:
  friend class detail::SimNodeStarter;
  SimNode(std::vector<std::thread> threads, std::shared_ptr<detail::Node> node)
      : threads_(std::move(threads)), node_(std::move(node)) {}
  void stop();

  std::vector<std::thread> threads_;  // port 1 to port N, then the node thread
  std::shared_ptr<detail::Node> node_;
};

}  // namespace veltrix::artnet::sim
