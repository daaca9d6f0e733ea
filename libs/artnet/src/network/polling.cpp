// The polls of a network: ArtPoll out, ArtPollReply answers read from the
// queue the receive thread fills while somebody listens.

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "network/shared.hpp"
#include "veltrix/artnet/network.hpp"

namespace veltrix::artnet {

using detail::Shared;

namespace {

using PollLock = std::unique_lock<std::mutex>;
constexpr auto kDirectedStep = std::chrono::milliseconds(20);
constexpr auto kMinQuiet = std::chrono::milliseconds(100);

bool lists(const ArtPollReply& reply, rdm::PortAddress universe) {
  return detail::output_on(reply, universe).has_value();
}

// Asks the receive thread to read the socket empty and waits until every
// datagram that reached it before this call has been filed, however late the
// thread comes to it: until the thread finds the socket empty after this
// call, or has read more than the socket holds since this wait began (a
// socket that never goes empty has then given everything it held). Asked
// again at every step: a drain that was under way when asked may have ended
// before this call. The steps are the steady clock's: nothing is timed here,
// and on a test's clock they leave the time where it is.
Status<ArtNetError> last_drain(Shared& shared) {
  const Instant since = Shared::socket_now();
  const std::uint64_t read_before = shared.received_bytes.load();
  PollLock lock(shared.mutex);
  while (shared.state.drained_at < since) {
    if (shared.state.stopped) return ArtNetError::receiver_stopped(*shared.state.stopped);
    if (shared.received_bytes.load() - read_before >= detail::kMoreThanTheSocketHolds) break;
    shared.ask_drain(/*last=*/true);
    shared.changed.wait_for(lock, kDirectedStep);
  }
  return Unit{};
}

Result<std::vector<PolledNode>, ArtNetError> gather(Shared& shared, const rdm::NodeAddress& target,
                                                    Duration wait, bool directed) {
  const Instant start = shared.now();
  const Instant deadline = start + wait;
  const Instant quarter = start + wait / 4;
  detail::Listening listening(shared);
  const Bytes poll = ArtPoll{}.encode();
  if (const int e = shared.socket.send_to(poll, target)) return ArtNetError::io(e);

  bool quarter_handled = false;
  bool went_quiet = false;
  // The quiet time the replies so far end at, and when (by the steady
  // clock) the gather first saw it run out.
  std::optional<std::pair<Instant, Instant>> quiet_seen;
  while (shared.now() < deadline) {
    bool seen_target = false;
    if (directed) {
      PollLock lock(shared.mutex);
      std::optional<Instant> first, last;
      for (const auto& [at, node] : shared.state.replies) {
        if (at < start || !node.from.same_ip(target)) continue;
        if (!first || at < *first) first = at;
        if (!last || at > *last) last = at;
      }
      if (first) {
        seen_target = true;
        const Duration quiet = std::max<Duration>(2 * (*first - start), kMinQuiet);
        // Quiet by the replies filed so far is the node's silence only once
        // the receive thread has read everything that reached the socket
        // before the gather saw the quiet time run out: a receive thread
        // that did not run leaves replies waiting unread, which is no quiet
        // node.
        const Instant quiet_until = *last + quiet;
        if (shared.now() >= quiet_until) {
          if (!quiet_seen || quiet_seen->first != quiet_until) {
            quiet_seen.emplace(quiet_until, Shared::socket_now());
          }
          if (shared.state.drained_at >= quiet_seen->second) {
            went_quiet = true;
            break;
          }
          shared.ask_drain();
        }
      }
    }
    if (!quarter_handled && shared.now() >= quarter) {
      quarter_handled = true;
      if (!(directed && seen_target)) {
        if (const int e = shared.socket.send_to(poll, target)) return ArtNetError::io(e);
      }
    }
    const Instant now = shared.now();
    Instant wake = (!quarter_handled && now < quarter && quarter < deadline) ? quarter : deadline;
    if (directed) wake = std::min(wake, now + kDirectedStep);
    PollLock lock(shared.mutex);
    if (shared.state.stopped) return ArtNetError::receiver_stopped(*shared.state.stopped);
    shared.wait_until(lock, wake);
    if (shared.state.stopped) return ArtNetError::receiver_stopped(*shared.state.stopped);
  }
  // At the deadline the replies filed are the answer only once the receive
  // thread has read what reached the socket before it: a receive thread
  // that did not run in time leaves replies waiting unread.
  if (!went_quiet) {
    if (auto drained = last_drain(shared); !drained) return drained.error();
  }

  using Key = std::tuple<rdm::NodeAddress, int>;
  std::map<Key, PolledNode> latest;
  {
    PollLock lock(shared.mutex);
    for (const auto& [at, node] : shared.state.replies) {
      if (at < start) continue;
      const int bind = node.reply.bind_index ? *node.reply.bind_index : -1;
      latest.insert_or_assign(Key{node.from, bind}, node);  // queue order: the latest wins
    }
  }
  std::vector<PolledNode> out;
  out.reserve(latest.size());
  for (auto& [key, node] : latest) out.push_back(std::move(node));
  return out;
}

}  // namespace

namespace detail {

Listening::Listening(Shared& shared) : shared_(shared) {
  PollLock lock(shared_.mutex);
  ++shared_.state.listeners;
}

Listening::~Listening() {
  PollLock lock(shared_.mutex);
  if (--shared_.state.listeners == 0) shared_.state.replies.clear();
}

std::optional<OutputPort> output_on(const ArtPollReply& reply, rdm::PortAddress universe) {
  for (const OutputPort& p : reply.outputs()) {
    if (p.port_address == universe) return p;
  }
  return std::nullopt;
}

Result<PortPoll, ArtNetError> poll_port_listening(Shared& shared, const rdm::NodeAddress& node,
                                                  rdm::PortAddress universe, Duration wait,
                                                  unsigned attempts, Instant since) {
  const Bytes poll = ArtPoll{}.encode();
  for (unsigned attempt = 0; attempt < attempts; ++attempt) {
    if (const int e = shared.socket.send_to(poll, node)) return ArtNetError::io(e);
    const Instant deadline = shared.now() + wait;
    PollLock lock(shared.mutex);
    for (;;) {
      for (const auto& [at, polled] : shared.state.replies) {
        if (at >= since && polled.from.same_ip(node) && lists(polled.reply, universe)) {
          return PortPoll{PortPoll::Kind::Listed, polled.reply};
        }
      }
      if (shared.state.stopped) return ArtNetError::receiver_stopped(*shared.state.stopped);
      if (shared.now() >= deadline) break;
      shared.wait_until(lock, deadline);
    }
  }
  PollLock lock(shared.mutex);
  for (const auto& [at, polled] : shared.state.replies) {
    if (at >= since && polled.from.same_ip(node)) return PortPoll{PortPoll::Kind::NodeAnswered, {}};
  }
  return PortPoll{PortPoll::Kind::Silent, {}};
}

}  // namespace detail

Result<std::vector<PolledNode>, ArtNetError> Network::poll(const rdm::NodeAddress& target,
                                                           Duration wait) {
  return gather(*shared_, target, wait, false);
}

Result<std::vector<PolledNode>, ArtNetError> Network::poll_node(const rdm::NodeAddress& node,
                                                                Duration wait) {
  return gather(*shared_, node, wait, true);
}

Result<PortPoll, ArtNetError> Network::poll_port(const rdm::NodeAddress& node,
                                                 rdm::PortAddress universe, Duration wait,
                                                 unsigned attempts) {
  detail::Listening listening(*shared_);
  return detail::poll_port_listening(*shared_, node, universe, wait, attempts, shared_->now());
}

Result<bool, ArtNetError> Network::end_left_output(const rdm::NodeAddress& node,
                                                   rdm::PortAddress universe, Duration wait) {
  auto polled = poll_port(node, universe, wait, 2);
  if (!polled) return polled.error();
  if (polled->kind == PortPoll::Kind::NodeAnswered) return ArtNetError::no_such_port(node, universe);
  if (polled->kind == PortPoll::Kind::Silent) return ArtNetError::no_poll_reply(node, universe);
  const auto port = detail::output_on(*polled->reply, universe);
  if (port && port->outputting && port->merge_ltp) return true;
  detail::Hold fresh;
  fresh.levels = Bytes(ArtDmx::kMaxSlots, 0);
  fresh.widest = ArtDmx::kMaxSlots;
  fresh.node = node;
  shared_->send_zero(universe, fresh);
  return false;
}

}  // namespace veltrix::artnet
