#pragma once
// The shared state of one simulated node and the work of its threads.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "network/udp_socket.hpp"
#include "veltrix/artnet/packet.hpp"
#include "veltrix/artnet/sim/sim_node.hpp"

namespace veltrix::artnet::sim::detail {

using Clock = std::chrono::steady_clock;
using rdm::Instant;
using rdm::NodeAddress;
using UdpSocket = artnet::detail::UdpSocket;

// How long every wait of the node's threads lasts at most.
inline constexpr std::chrono::milliseconds kStep{20};

// An ArtRdm request taken for a port, with the address of its sender.
struct Request {
  ArtRdm packet;
  NodeAddress from;
};

// A port's unbounded queue of requests: the node thread puts, the port
// thread takes.
class RequestQueue {
 public:
  void push(Request request);
  // The oldest request, or none after `wait`.
  std::optional<Request> pop_for(std::chrono::milliseconds wait);

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Request> items_;
};

// One sender of ArtDmx to a port: an IP address (no UDP port) and a Physical byte.
struct Source {
  Bytes levels;
  Instant seen;
  NodeAddress address;
  std::uint8_t physical = 0;
};

struct Port {
  std::optional<std::uint64_t> discovery{};  // the generation of a running rediscovery
  std::shared_ptr<RequestQueue> queue{};
  rdm::sim::SimResponder line{};
  std::vector<rdm::Uid> tod{};
  std::vector<Source> sources{};  // in the order first heard
  std::size_t pending = 0;      // queued requests whose exchange has not begun
  rdm::PortAddress universe{};
  bool rdm = true;

  // The ArtTodData packets of the table, in blocks of 200 UIDs (at most 256
  // blocks), for the port at `index` (from 0); while a rediscovery runs, one
  // TodNak instead.
  std::vector<Bytes> tod_packets(std::size_t index) const;
  // Discovers the line: its units' UIDs in ascending order, none on failure;
  // ends early (with the units found so far) once `stop` answers true.
  void discover(const std::function<bool()>& stop);
  // The first bytes of GoodOutputA and GoodOutputB at `now`.
  std::uint8_t good_output_a(Instant now, const SimNodeOptions& options) const;
  std::uint8_t good_output_b() const;
};

struct Node : std::enable_shared_from_this<Node> {
  Node(SimNodeOptions options, UdpSocket socket) : options(std::move(options)), socket(std::move(socket)) {}

  const SimNodeOptions options;
  // The instant DMX sources are timed by (options.clock).
  Instant now() const { return options.clock ? options.clock->now() : Clock::now(); }
  std::mutex ports_mutex;
  std::vector<Port> ports;  // fixed after start
  std::mutex subscribers_mutex;
  std::set<NodeAddress> subscribers;
  std::mutex controllers_mutex;
  std::set<NodeAddress> rdm_controllers;
  std::atomic<std::uint64_t> generation{0};
  UdpSocket socket;
  std::atomic<bool> stop{false};
  mutable std::mutex activity_mutex;
  mutable std::condition_variable activity_changed;
  mutable SimNodeActivity activity;  // under activity_mutex (its sent bytes counted by const sends)
  std::uint64_t markers_sent = 0;  // settle markers, under activity_mutex
  std::uint64_t markers_read = 0;  // of them, read by the node thread, under activity_mutex

  // Changes `activity` by `change` and tells those waiting on it.
  void note(const std::function<void(SimNodeActivity&)>& change);

  // The node thread: reads datagrams until `stop`.
  void run();
  // The port thread of the port at `index`.
  void serve_port(std::size_t index, const std::shared_ptr<RequestQueue>& queue);
  // The rediscovery of the port at `index` started by generation `generation`.
  void rediscover(std::size_t index, std::uint64_t generation);

  void handle(const Packet& packet, const NodeAddress& from);
  void subscribe(const NodeAddress& from);
  void poll(const NodeAddress& from);
  void tod_request(const ArtTodRequest& request, const NodeAddress& from);
  void tod_control(const ArtTodControl& control, const NodeAddress& from);
  void rdm(const ArtRdm& request, const NodeAddress& from);
  void dmx(const ArtDmx& data, const NodeAddress& from);
  ArtPollReply poll_reply(const Port& port, std::size_t index, const Quad& ip, Instant now) const;
  void send(const Bytes& datagram, const NodeAddress& to) const;
};

// What a node sends itself to know it has read everything before (SimNode::settled).
inline constexpr std::string_view kSettleMarker = "veltrix-sim-node-settled";

// Starts a thread named `name` running `body`; the errno when it cannot.
using Spawn = std::function<Result<std::thread, int>(std::string name, std::function<void()> body)>;
// The ordinary spawn: a std::thread, its failure's error code.
Result<std::thread, int> spawn_thread(std::string name, std::function<void()> body);

class SimNodeStarter {
 public:
  // SimNode::start with the threads started by `spawn`.
  static Result<SimNode, IoError> start(const NodeAddress& address, std::vector<SimPort> ports,
                                        SimNodeOptions options, const Spawn& spawn);
};

}  // namespace veltrix::artnet::sim::detail
