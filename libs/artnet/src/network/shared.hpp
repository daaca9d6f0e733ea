#pragma once
// The state an Art-Net network shares between its threads and its lines,
// behind one lock with one condition variable. Private to the component.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "network/udp_socket.hpp"
#include "network/wake_event.hpp"
#include "veltrix/artnet/network.hpp"
#include "veltrix/artnet/packet.hpp"

namespace veltrix::artnet::detail {

struct TodState {
  std::optional<std::map<std::uint8_t, std::vector<rdm::Uid>>> blocks;
  std::uint16_t expected = 0;
  std::optional<std::pair<Instant, std::vector<rdm::Uid>>> table;
  std::uint64_t tables = 0;
  std::uint64_t naks = 0;
};

struct Arrival {
  Bytes raw;   // the first at most 281 bytes of the datagram
  ArtRdm rdm;  // its RDM data cut to 257 bytes
  Instant at;
};

// Every instant here is the network's clock's (Shared::now): a hold's, an
// owed frame's, an ended or taken line's, and those replies, arrivals and
// tables were filed at.
struct Hold {
  Bytes levels;  // 1 to 512 slot levels
  Instant sent_at;
  Instant polled_at;
  rdm::NodeAddress node;
  std::size_t widest = 0;
  std::string node_name;       // the node's LongName when the hold began
  std::uint32_t unanswered = 0;  // watch polls sent since the node last answered
  // The hold's frame at zero, encoded while there is memory for it, for an
  // end that has none (Network::release_every_hold).
  Bytes zero;
};

// The ArtDmx datagram at zero for `slots` slots of `universe`; empty when it cannot be built.
Bytes zero_datagram(rdm::PortAddress universe, std::size_t slots);

// An open line. Its entry stays where it is from the line's opening to its
// closing, so its transport reaches it without a lookup.
struct LineState {
  TodState tod;
  std::deque<Arrival> arrivals;  // at most 32
  std::optional<Hold> hold;      // the bench's DMX output there, while it holds
};

struct Owed {
  Hold hold;
  std::string node_name;
  Instant since;
  std::uint32_t confirmations = 0;
  // The hold ended because its node stopped answering: the zero frame goes
  // once it answers again.
  bool silent = false;
};

// Another source took a line from the bench's hold: when, and the source
// as the node's reply named it.
struct Taken {
  Instant at;
  std::string by;  // "another source", "an sACN source"
};

struct NodeQueue {
  std::uint64_t in_flight = 0;
  std::uint64_t waiting = 0;  // requests waiting for room
  // 1: One (the start), 0: Unbounded, n: Fifo n.
  std::uint16_t limit = 1;
};

struct State {
  std::deque<std::pair<Instant, PolledNode>> replies;  // at most 1024
  std::optional<std::string> stopped;
  std::map<Line, LineState> lines;  // the open lines, and what each holds
  std::map<rdm::NodeAddress, NodeQueue> nodes;  // by IP (port 0)
  std::map<Line, std::string> ended;
  std::map<Line, Instant> ended_at;  // the bench's own output there last ended
  std::map<Line, Taken> taken;       // another source last took the line from a hold
  std::map<Line, Owed> owed;
  std::size_t listeners = 0;
  // Every datagram that reached the socket before this instant of the
  // steady clock (Shared::socket_now) has been read and filed; set by the
  // receive thread when a drain was asked for.
  Instant drained_at{};
};

// The socket's receive buffer: a poll of a full rig is answered by hundreds
// of ports at once (600 replies of about 240 bytes, each costing the kernel
// a kilobyte or more), and the system's default drops about half of them.
inline constexpr int kSocketBuffer = 4 * 1024 * 1024;
// More datagram bytes than the socket can ever hold (the kernel doubles the
// buffer asked for, and counts more than the payload of each datagram): once
// the receive thread has read this many after a moment, it has read every
// datagram that was waiting in the socket then.
inline constexpr std::uint64_t kMoreThanTheSocketHolds = 2 * std::uint64_t{kSocketBuffer};
inline constexpr std::size_t kMaxReplies = 1024;
inline constexpr std::size_t kMaxArrivals = 32;
inline constexpr std::size_t kMaxArrivalRaw = 281;
inline constexpr std::size_t kMaxArrivalRdm = 257;

// Places where this component's tests hold or watch the threads.
struct Hooks {
  std::function<void()> filed;        // the receive thread, after each datagram it handled
  std::function<void()> drain_asked;  // a gather asking for a drain (under the lock)
  std::function<void()> last_drain_asked;  // the same, a gather at its deadline
  std::function<void()> sending;  // an RDM exchange, its start taken, before its request goes
};

struct Shared {
  std::mutex mutex;
  std::condition_variable changed;
  State state;
  UdpSocket socket;
  WakeEvent wake;  // wakes the receive thread for a drain
  std::atomic<bool> drain_wanted{false};
  std::atomic<bool> stop{false};
  // Datagram bytes the receive thread has read, all told.
  std::atomic<std::uint64_t> received_bytes{0};
  NetworkTimes times;
  std::shared_ptr<rdm::Clock> clock;  // the network's timers and waits (Network::bind)
  bool real_time = true;              // `clock` is the system's
  std::atomic<const Hooks*> hooks{nullptr};  // outlives the network once set
  // Set once every hold has gone out for the program's end: no hold begins again.
  std::atomic<bool> released_at_end{false};

  // The waits under way on a clock other than the system's. Such a clock
  // moves only when its owner (a test) moves it, and its owner moves it only
  // once every waiter has looked at what reached it: each wait's deadline and
  // the notifications it had seen when it began. Under the lock.
  struct Wait {
    Instant until;
    std::uint64_t seen;
  };
  std::map<std::uint64_t, Wait> waits;
  std::uint64_t waits_changed = 0;      // waits begun or ended, all told
  // Requests let through their node's room that have not begun their first
  // wait yet (Permit): the clock's owner does not move it on while one may
  // still be sent, its reply wait counted from before the move.
  std::uint64_t admitted = 0;
  std::condition_variable waits_moved;  // a wait began or ended
  // Notifications, all told, on such a clock. Counted under the lock, after
  // the change they tell of: a waiter that looked at the change before the
  // count is waiting by then, and wakes.
  std::uint64_t notified = 0;

  // The network's clock: what its timers, its waits for a node's answers and
  // the instants it files what it reads at are measured on.
  Instant now() const { return clock->now(); }
  // The steady clock: the order in which the receive thread read the socket.
  static Instant socket_now() { return std::chrono::steady_clock::now(); }
  // Wakes every waiter; called without the lock.
  void notify() {
    if (!real_time) {
      std::lock_guard<std::mutex> lock(mutex);
      ++notified;
    }
    changed.notify_all();
  }
  // Waits on `changed` (the lock held) until notified or until `deadline` on
  // the network's clock; callers check again what they wait for.
  void wait_until(std::unique_lock<std::mutex>& lock, Instant deadline);
  // Waits on `changed` (the lock held) until notified, with no deadline. On
  // a clock other than the system's it is a wait like the others, with no
  // end of its own: the clock's owner sees it and does not move the clock
  // on while this waiter has not looked at what it was notified of.
  void wait(std::unique_lock<std::mutex>& lock);
  // Returns at `deadline` on the network's clock (without the lock).
  void sleep_until(Instant deadline);
  // Sends and ignores a failure.
  void send_quietly(const Bytes& datagram, const rdm::NodeAddress& to) {
    (void)socket.send_to(datagram, to);
  }
  // The zero frame of a hold, three times; nothing when it cannot be built.
  void send_zero(rdm::PortAddress universe, const Hold& hold);
  // Asks the receive thread to read the socket empty and then set
  // `drained_at` and notify. Called under the lock; `last`: by a gather at
  // its deadline.
  void ask_drain(bool last = false);
};

// A network's shared state, for this component's tests.
struct NetworkAccess {
  static Shared& shared(Network& network) { return *network.shared_; }
  static std::shared_ptr<Shared> owner(Network& network) { return network.shared_; }
};

// Holds one count of `listeners`; the queue empties when the last leaves.
class Listening {
 public:
  explicit Listening(Shared& shared);
  ~Listening();
  Listening(const Listening&) = delete;
  Listening& operator=(const Listening&) = delete;

 private:
  Shared& shared_;
};

// One RDM request in flight to a node; released on destruction.
class Permit {
 public:
  Permit(Shared& shared, const rdm::NodeAddress& node);  // waits for room
  ~Permit();
  Permit(const Permit&) = delete;
  Permit& operator=(const Permit&) = delete;

  // Called under the lock just before the request's wait for its reply
  // begins: from then on that wait is what the clock's owner sees of it.
  void waiting();

 private:
  Shared& shared_;
  rdm::NodeAddress node_;
  bool admitted_ = false;  // counted in Shared::admitted
};

// Sets the node's room from a reply's FifoMax (0: unbounded) and notifies.
void set_room(Shared& shared, const rdm::NodeAddress& node, std::uint8_t fifo_max);

// True when one of the reply's output ports is on `universe`; its port then.
std::optional<OutputPort> output_on(const ArtPollReply& reply, rdm::PortAddress universe);

// poll_port with a start time given by a caller that holds a Listening.
Result<PortPoll, ArtNetError> poll_port_listening(Shared& shared, const rdm::NodeAddress& node,
                                                  rdm::PortAddress universe, Duration wait,
                                                  unsigned attempts, Instant since);

}  // namespace veltrix::artnet::detail
