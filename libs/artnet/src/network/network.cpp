#include "veltrix/artnet/network.hpp"

#include <poll.h>
#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <new>
#include <tuple>
#include <unistd.h>

#include "network/shared.hpp"
#include "veltrix/core/failure.hpp"
#include "veltrix/artnet/transport.hpp"

namespace veltrix::artnet {

using detail::Hold;
using detail::Owed;
using detail::Shared;

namespace {

using Lock = std::unique_lock<std::mutex>;

constexpr std::size_t kReceiveBuffer = 2048;
using detail::kSocketBuffer;

void name_thread(const char* name) { ::pthread_setname_np(::pthread_self(), name); }

// Sets `stopped` unless a text is there already and wakes every waiter.
void mark_stopped(Shared& shared, std::string reason, bool replace) {
  {
    Lock lock(shared.mutex);
    if (replace || !shared.state.stopped) shared.state.stopped = std::move(reason);
  }
  shared.notify();
}

std::string failsafe_words(std::uint8_t status3) {
  return words(static_cast<Failsafe>(status3 >> 6));
}

// The start of the ended text of a line whose node stopped answering.
std::string gone_text(const std::string& node_name, const Line& line) {
  return node_name + " (" + line.node.ip_string() +
         ") stopped answering, so Veltrix ended its output on universe " +
         line.universe.to_string();
}

// The receive thread's handling of one ArtPollReply whose output ports are
// `ports` (reply.outputs()): the lines held or owed on this node that the
// reply lists, each through the first of its ports on that universe.
void on_poll_reply(Shared& shared, Lock& lock, const ArtPollReply& reply,
                   const std::vector<OutputPort>& ports, const rdm::NodeAddress& from, Instant at) {
  auto& st = shared.state;
  const rdm::NodeAddress ip = from.with_port(0);
  const std::string& node_name = reply.long_name.shown;
  std::vector<std::pair<rdm::PortAddress, Hold>> zero;
  const auto first_on_its_universe = [&](std::size_t i) {
    return std::none_of(ports.begin(), ports.begin() + static_cast<std::ptrdiff_t>(i),
                        [&](const OutputPort& p) { return p.port_address == ports[i].port_address; });
  };

  // Any answer shows the node is there: its holds' unanswered polls start again.
  for (auto& [line, state] : st.lines) {
    if (state.hold && line.node == ip) state.hold->unanswered = 0;
  }

  for (std::size_t i = 0; i < ports.size() && !st.owed.empty(); ++i) {
    const OutputPort& port = ports[i];
    if (!first_on_its_universe(i)) continue;
    const auto it = st.owed.find(Line{port.port_address, ip});
    if (it == st.owed.end()) continue;
    const Line& line = it->first;
    if (it->second.silent) {
      // The node that stopped answering is back: the zero frame it is owed
      // goes now, unless the node shows another source there. Merging says
      // so outright. Output alone does not: a node keeps showing the last
      // frame it had, which may be the bench's own levels. Under HTP a frame
      // at zero cannot lower another source's levels, so it goes; under LTP
      // it would take the port from whatever sends there, so it waits.
      const std::string gone = gone_text(it->second.node_name, line);
      const bool other_source = port.merging || (port.outputting && port.merge_ltp);
      if (auto e = st.ended.find(line); e != st.ended.end()) {
        e->second = port.merging
                        ? gone +
                              "; when it answered again another source was sending there, so "
                              "Veltrix sent nothing more"
                    : other_source
                        ? gone +
                              "; when it answered again it reported output there under LTP "
                              "merging, which may be another source's levels or Veltrix's own "
                              "last levels, held; a frame at zero would take the port from "
                              "another source, so Veltrix sent nothing more: the node may still "
                              "hold Veltrix's levels"
                        : gone + "; when it answered again Veltrix sent it the frame at zero";
      }
      if (!other_source) {
        zero.emplace_back(line.universe, it->second.hold);
        st.ended_at[line] = at;
      }
      st.owed.erase(it);
      continue;
    }
    if (port.merging) {
      ++it->second.confirmations;
      continue;
    }
    if (auto e = st.ended.find(line); e != st.ended.end()) {
      e->second = "a reply said another source began sending to universe " +
                  line.universe.to_string() + " on " + it->second.node_name + " (" +
                  line.node.ip_string() +
                  "), but the node's own next reply said not, so Veltrix ended its output there "
                  "with the frame at zero";
    }
    zero.emplace_back(line.universe, it->second.hold);
    st.owed.erase(it);
  }

  for (std::size_t i = 0; i < ports.size(); ++i) {
    const OutputPort& port = ports[i];
    if (!first_on_its_universe(i)) continue;
    const auto it = st.lines.find(Line{port.port_address, ip});
    if (it == st.lines.end() || !it->second.hold) continue;
    const bool failsafe_lights = reply.status3 && (*reply.status3 >> 6) >= 2;
    // The hold goes on (the watch poll's usual answer, once a second for
    // every held line): nothing to say, so nothing is written.
    if (!port.merging && !port.sacn && !failsafe_lights) continue;
    const Line line = it->first;
    const std::string universe = line.universe.to_string();
    const std::string address = from.ip_string();
    std::string text;
    // What took the port from the hold; none when the bench ended its own output.
    std::optional<std::string> taken_by;
    if (port.merging) {
      taken_by = "another source";
      text = "another source began sending to universe " + universe + " on " + node_name + " (" +
             address + "), so Veltrix ended its output there";
    } else if (port.sacn) {
      taken_by = "an sACN source";
      text = "universe " + universe + " on " + node_name + " (" + address +
             ") was switched to sACN, so Veltrix ended its output there";
    } else {
      text = node_name + " (" + address + ") is now set to " + failsafe_words(*reply.status3) +
             " when its data stops, so Veltrix ended its output on universe " + universe +
             " \u2014 the fixture may light once the node's data times out; set its failsafe to "
             "hold or zero";
    }
    Hold hold = std::move(*it->second.hold);
    it->second.hold.reset();
    if (taken_by) {
      st.taken[line] = detail::Taken{at, std::move(*taken_by)};
    } else {
      st.ended_at[line] = at;
    }
    st.ended[line] = std::move(text);
    if (port.merging && port.merge_ltp) {
      // Under LTP merging a zero frame would win over the other source: owe it.
      st.owed[line] = Owed{std::move(hold), node_name, at, 0};
    } else {
      zero.emplace_back(line.universe, std::move(hold));
    }
  }

  if (!zero.empty()) {
    lock.unlock();
    for (const auto& [universe, hold] : zero) shared.send_zero(universe, hold);
    shared.notify();
    lock.lock();
  }
  if (st.listeners > 0) {
    if (st.replies.size() >= detail::kMaxReplies) st.replies.pop_front();
    st.replies.emplace_back(at, PolledNode{reply, from});
    lock.unlock();
    shared.notify();
  }
}

void on_tod_data(Shared& shared, ArtTodData&& t, const rdm::NodeAddress& from, Instant at) {
  {
    Lock lock(shared.mutex);
    auto line = shared.state.lines.find(Line::of(t.port_address, from));
    if (line == shared.state.lines.end()) return;
    auto& tod = line->second.tod;
    if (t.command_response == TodResponse::TodFull) {
      if (tod.blocks && t.block_count != 0 && t.uid_total == tod.expected) {
        (*tod.blocks)[t.block_count] = std::move(t.uids);
      } else {
        tod.expected = t.uid_total;
        tod.blocks.emplace();
        (*tod.blocks)[t.block_count] = std::move(t.uids);
      }
      std::size_t count = 0;
      for (const auto& [n, uids] : *tod.blocks) count += uids.size();
      if (count >= tod.expected) {
        std::vector<rdm::Uid> all;
        all.reserve(count);
        for (auto& [n, uids] : *tod.blocks) all.insert(all.end(), uids.begin(), uids.end());
        all.resize(tod.expected);
        tod.blocks.reset();
        tod.table.emplace(at, std::move(all));
        ++tod.tables;
      }
    } else if (t.command_response == TodResponse::TodNak) {
      ++tod.naks;
      tod.blocks.reset();
    } else {
      return;
    }
  }
  shared.notify();
}

void on_rdm(Shared& shared, ArtRdm&& rdm, ByteView datagram, const rdm::NodeAddress& from,
            Instant at) {
  {
    Lock lock(shared.mutex);
    auto line = shared.state.lines.find(Line::of(rdm.port_address, from));
    if (line == shared.state.lines.end()) return;
    auto& arrivals = line->second.arrivals;
    if (arrivals.size() >= detail::kMaxArrivals) arrivals.pop_front();
    if (rdm.data.size() > detail::kMaxArrivalRdm) rdm.data.resize(detail::kMaxArrivalRdm);
    const std::size_t raw = std::min(datagram.size(), detail::kMaxArrivalRaw);
    arrivals.push_back({Bytes(datagram.begin(), datagram.begin() + static_cast<std::ptrdiff_t>(raw)),
                        std::move(rdm), at});
  }
  shared.notify();
}

// The last ArtPollReply of each node address and bind index, as the receive
// thread read it. A node answers each watch poll (one a second per held
// line) with the replies it gave before: one equal to the one kept is known
// by its bytes and filed again without being decoded again.
class KnownReplies {
 public:
  struct Kept {
    Bytes datagram;
    ArtPollReply reply;
    std::vector<OutputPort> ports;  // reply.outputs()
  };

  // The kept reply when `datagram` is an ArtPollReply equal to the one kept
  // for its sender and bind index.
  const Kept* same(ByteView datagram, const rdm::NodeAddress& from) const {
    if (!is_poll_reply(datagram)) return nullptr;
    const auto it = kept_.find(key(datagram, from));
    if (it == kept_.end() || !std::equal(datagram.begin(), datagram.end(), it->second.datagram.begin(),
                                         it->second.datagram.end()))
      return nullptr;
    return &it->second;
  }
  // Keeps the reply just decoded from `datagram` in place of its sender's
  // last. The table is bounded: past the cap (far more ports than a rig has)
  // it starts again empty.
  const Kept& keep(ByteView datagram, const rdm::NodeAddress& from, ArtPollReply reply) {
    if (kept_.size() >= kCap) kept_.clear();
    Kept& kept = kept_[key(datagram, from)];
    kept.datagram.assign(datagram.begin(), datagram.end());
    kept.ports = reply.outputs();
    kept.reply = std::move(reply);
    return kept;
  }

 private:
  static constexpr std::size_t kCap = 4096;
  static constexpr std::size_t kBindIndexAt = 211;
  using Key = std::pair<rdm::NodeAddress, int>;

  static bool is_poll_reply(ByteView d) {
    static constexpr char kId[8] = {'A', 'r', 't', '-', 'N', 'e', 't', '\0'};
    return d.size() > 9 && std::equal(std::begin(kId), std::end(kId), d.begin()) &&
           d[8] == (opcode::kPollReply & 0xFF) && d[9] == (opcode::kPollReply >> 8);
  }
  // A reply too short to name its bind index is kept apart from every index.
  static Key key(ByteView d, const rdm::NodeAddress& from) {
    return {from, d.size() > kBindIndexAt ? d[kBindIndexAt] : -1};
  }

  std::map<Key, Kept> kept_;
};

// Files one datagram received at `at`.
void file(Shared& shared, KnownReplies& known, ByteView datagram, const rdm::NodeAddress& from,
          Instant at) {
  if (const KnownReplies::Kept* again = known.same(datagram, from)) {
    Lock lock(shared.mutex);
    on_poll_reply(shared, lock, again->reply, again->ports, from, at);
    return;
  }
  auto packet = Packet::decode(datagram);
  if (!packet) return;
  if (auto* reply = std::get_if<ArtPollReply>(&packet->body)) {
    const KnownReplies::Kept& kept = known.keep(datagram, from, std::move(*reply));
    Lock lock(shared.mutex);
    on_poll_reply(shared, lock, kept.reply, kept.ports, from, at);
  } else if (auto* tod = std::get_if<ArtTodData>(&packet->body)) {
    on_tod_data(shared, std::move(*tod), from, at);
  } else if (auto* rdm = std::get_if<ArtRdm>(&packet->body)) {
    on_rdm(shared, std::move(*rdm), datagram, from, at);
  }
}

// Waits until the socket has a datagram, a drain is asked for, or the read
// timeout has passed: 0, or the errno of a failed wait.
int wait_for_work(Shared& shared) {
  pollfd fds[2] = {{shared.socket.native_handle(), POLLIN, 0},
                   {shared.wake.native_handle(), POLLIN, 0}};
  const auto timeout = shared.times.read_timeout.count();
  if (::poll(fds, 2, timeout > 0 ? static_cast<int>(timeout) : -1) < 0) {
    return errno == EINTR ? 0 : errno;
  }
  if ((fds[1].revents & POLLIN) != 0) shared.wake.clear();
  return 0;
}

// The socket was found empty after `mark`: tells a gather that asked.
void drained(Shared& shared, Instant mark) {
  if (!shared.drain_wanted.exchange(false)) return;
  {
    Lock lock(shared.mutex);
    shared.state.drained_at = std::max(shared.state.drained_at, mark);
  }
  shared.notify();
}

void receive_loop(Shared& shared) {
  std::vector<std::uint8_t> buffer(kReceiveBuffer);
  KnownReplies known;
  while (!shared.stop.load()) {
    if (const int e = wait_for_work(shared)) {
      mark_stopped(shared, ArtNetError::io(e).message(), true);
      return;
    }
    // Reads until the socket is empty. `mark` is never later than the next
    // read: when that read finds nothing, every datagram that reached the
    // socket before `mark` has been read and filed.
    Instant mark = Shared::socket_now();
    while (!shared.stop.load()) {
      const auto received = shared.socket.receive(buffer, /*wait=*/false);
      if (!received) {
        const int e = received.error();
        if (e == EAGAIN || e == EWOULDBLOCK) {
          drained(shared, mark);
          break;
        }
        if (e == ETIMEDOUT || e == EINTR || e == ECONNRESET || e == ECONNREFUSED) continue;
        mark_stopped(shared, ArtNetError::io(e).message(), true);
        return;
      }
      const Instant at = shared.now();
      mark = Shared::socket_now();
      file(shared, known, ByteView(buffer.data(), received->length), received->from, at);
      shared.received_bytes.fetch_add(received->length);
      if (const auto* hooks = shared.hooks.load(std::memory_order_acquire); hooks && hooks->filed) {
        hooks->filed();
      }
    }
  }
}

void dmx_loop(Shared& shared) {
  const NetworkTimes& t = shared.times;
  const Bytes watch_poll = ArtPoll{}.encode();
  while (!shared.stop.load()) {
    shared.clock->sleep(t.dmx_cadence);
    const Instant now = shared.now();
    std::vector<std::pair<Bytes, rdm::NodeAddress>> out;
    {
      Lock lock(shared.mutex);
      auto& st = shared.state;
      // A node answers one poll with a reply for each of its ports: the
      // lines held or owed on a node due a watch poll share that one poll.
      std::vector<rdm::NodeAddress> due;
      const auto watch = [&](const Hold& hold) {
        if (now - hold.polled_at >= t.watch_poll && std::find(due.begin(), due.end(), hold.node) == due.end())
          due.push_back(hold.node);
      };
      for (auto& [line, state] : st.lines) {
        if (!state.hold) continue;
        Hold& hold = *state.hold;
        if (now - hold.polled_at >= t.watch_poll && hold.unanswered >= t.silent_polls) {
          // The node has stopped answering: frames to it go nowhere, and
          // what it shows is not known. The hold ends, its zero frame owed.
          st.ended[line] = hold.node_name + " (" + line.node.ip_string() + ") stopped answering: " +
                           std::to_string(hold.unanswered) +
                           " polls in a row went unanswered, so Veltrix ended its output on universe " +
                           line.universe.to_string() +
                           "; whether the fixture still holds Veltrix's levels is not known, and the "
                           "frame at zero goes to the node if it answers again";
          std::string name = hold.node_name;
          st.owed[line] = Owed{std::move(hold), std::move(name), now, 0, /*silent=*/true};
          state.hold.reset();
          continue;
        }
        if (now - hold.sent_at >= t.keep_alive) {
          hold.sent_at = now;
          if (auto dmx = ArtDmx::create(line.universe, hold.levels)) out.emplace_back(dmx->encode(), hold.node);
        }
        watch(hold);
      }
      for (auto it = st.owed.begin(); it != st.owed.end();) {
        Owed& owed = it->second;
        const bool expired = owed.silent               ? now - owed.since >= t.owed_silent
                             : owed.confirmations == 0 ? now - owed.since >= t.owed_unconfirmed
                                                       : now - owed.since >= t.owed_confirmed;
        if (!expired) {
          watch(owed.hold);
          ++it;
          continue;
        }
        const Line line = it->first;
        if (owed.silent && st.lines.contains(line)) {
          // No frame at zero will go now: the node may still hold the bench's levels.
          st.ended[line] = gone_text(owed.node_name, line) + "; it did not answer again within " +
                           std::to_string(t.owed_silent.count() / 1000) +
                           " s, so Veltrix sent it no frame at zero and waits no more: the node "
                           "may still hold Veltrix's levels";
        } else if (!owed.silent && owed.confirmations == 0 && st.lines.contains(line)) {
          st.ended[line] = "a reply said another source began sending to universe " +
                           line.universe.to_string() + " on " + owed.node_name + " (" +
                           line.node.ip_string() +
                           "), so Veltrix stopped sending there without the frame at zero; the "
                           "node did not answer after, so whether the fixture still holds "
                           "Veltrix's levels is not known";
        }
        it = st.owed.erase(it);
      }
      const auto polled = [&](Hold& hold) {
        if (std::find(due.begin(), due.end(), hold.node) == due.end()) return;
        hold.polled_at = now;
        ++hold.unanswered;
      };
      for (auto& [line, state] : st.lines) {
        if (state.hold) polled(*state.hold);
      }
      for (auto& [line, owed] : st.owed) polled(owed.hold);
      for (const rdm::NodeAddress& node : due) out.emplace_back(watch_poll, node);
    }
    for (const auto& [datagram, to] : out) shared.send_quietly(datagram, to);
  }
}

// The networks of the process, for the last release: fixed places, so that
// neither adding nor reading allocates.
constexpr std::size_t kLiveNetworks = 16;
std::atomic<Shared*> g_live_networks[kLiveNetworks];

void add_live(Shared* shared) {
  for (std::atomic<Shared*>& slot : g_live_networks) {
    Shared* empty = nullptr;
    if (slot.compare_exchange_strong(empty, shared)) return;
  }
}

void remove_live(Shared* shared) {
  for (std::atomic<Shared*>& slot : g_live_networks) {
    Shared* here = shared;
    slot.compare_exchange_strong(here, nullptr);
  }
}

// Every hold of `shared` out with its frame at zero (three times), none to
// begin again; with memory or without.
void release_holds_of(Shared& shared) noexcept {
  shared.released_at_end.store(true);
  Lock lock(shared.mutex, std::defer_lock);
  for (int tried = 0; tried < 50 && !lock.try_lock(); ++tried) ::usleep(1000);
  if (!lock.owns_lock()) return;
  for (auto& [line, state] : shared.state.lines) {
    if (!state.hold) continue;
    if (!state.hold->zero.empty())
      for (int i = 0; i < 3; ++i) (void)shared.socket.send_to(state.hold->zero, state.hold->node);
    state.hold.reset();
  }
}

// Runs a thread body; an exception that escapes it lets go of the holds and stops the receiver.
template <class Body>
void guarded(Shared& shared, const char* name, Body body) {
  name_thread(name);
  try {
    body(shared);
  } catch (...) {
    // A thread that stops leaves no hold behind it: with the DMX thread
    // gone no frame would keep it, and the node would keep the last levels.
    const bool no_memory = [] {
      try {
        throw;
      } catch (const std::bad_alloc&) {
        return true;
      } catch (...) {
        return false;
      }
    }();
    release_holds_of(shared);
    try {
      mark_stopped(shared,
                   std::string("the ") + name + " thread stopped" + (no_memory ? ": memory ran out" : " on a failure") +
                       ", and the output it held was let go",
                   false);
    } catch (...) {
      shared.notify();
    }
  }
}

}  // namespace

namespace detail {

Bytes zero_datagram(rdm::PortAddress universe, std::size_t slots) {
  const auto dmx = ArtDmx::create(universe, Bytes(std::max<std::size_t>(slots, 1), 0));
  return dmx ? dmx->encode() : Bytes();
}

void Shared::send_zero(rdm::PortAddress universe, const Hold& hold) {
  const std::size_t slots = std::max(hold.levels.size(), hold.widest);
  const auto dmx = ArtDmx::create(universe, Bytes(slots, 0));
  if (!dmx) return;
  const Bytes datagram = dmx->encode();
  for (int i = 0; i < 3; ++i) send_quietly(datagram, hold.node);
}

void Shared::wait(std::unique_lock<std::mutex>& lock) {
  if (real_time) {
    changed.wait(lock);
    return;
  }
  wait_until(lock, Instant::max());
}

void Shared::wait_until(std::unique_lock<std::mutex>& lock, Instant deadline) {
  if (real_time) {
    changed.wait_until(lock, deadline);
    return;
  }
  const std::uint64_t id = ++waits_changed;
  waits.emplace(id, Wait{deadline, notified});
  waits_moved.notify_all();
  changed.wait(lock);
  waits.erase(id);
  ++waits_changed;
  waits_moved.notify_all();
}

void Shared::sleep_until(Instant deadline) {
  if (real_time) {
    std::this_thread::sleep_until(deadline);
    return;
  }
  std::unique_lock<std::mutex> lock(mutex);
  while (now() < deadline) wait_until(lock, deadline);
}

void Shared::ask_drain(bool last) {
  drain_wanted.store(true);
  wake.signal();
  if (const auto* h = hooks.load(std::memory_order_acquire)) {
    const auto& hook = last ? h->last_drain_asked : h->drain_asked;
    if (hook) hook();
  }
}

}  // namespace detail

Network::Network(Private, std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

Result<std::shared_ptr<Network>, ArtNetError> Network::bind(const rdm::NodeAddress& address,
                                                           NetworkTimes times,
                                                           std::shared_ptr<rdm::Clock> clock) {
  auto socket = detail::UdpSocket::bind(address, times.read_timeout, /*broadcast=*/true, kSocketBuffer);
  if (!socket) return ArtNetError::io(socket.error());
  auto shared = std::make_shared<Shared>();
  if (const int e = shared->wake.error()) return ArtNetError::io(e);
  shared->socket = std::move(*socket);
  shared->times = times;
  shared->clock = rdm::or_system_clock(std::move(clock));
  shared->real_time = dynamic_cast<rdm::SystemClock*>(shared->clock.get()) != nullptr;
  auto network = std::make_shared<Network>(Private{}, shared);
  try {
    network->receive_ = std::thread([shared] { guarded(*shared, "art-net receive", receive_loop); });
    network->dmx_ = std::thread([shared] { guarded(*shared, "art-net dmx", dmx_loop); });
  } catch (const std::system_error& e) {
    // The destructor stops and joins whichever thread did start.
    return ArtNetError::no_thread(e.code().value());
  }
  add_live(shared.get());
  (void)core::add_last_release(&Network::release_every_hold);
  return network;
}

Result<std::shared_ptr<Network>, ArtNetError> Network::bind_default() {
  return bind(rdm::NodeAddress::v4({0, 0, 0, 0}, 6454));
}

void Network::release_every_hold() noexcept {
  for (std::atomic<Shared*>& slot : g_live_networks)
    if (Shared* shared = slot.load()) release_holds_of(*shared);
}

Network::~Network() {
  remove_live(shared_.get());
  std::vector<Line> held;
  std::vector<std::pair<Line, rdm::NodeAddress>> owed;
  {
    Lock lock(shared_->mutex);
    for (const auto& [line, state] : shared_->state.lines) {
      if (state.hold) held.push_back(line);
    }
  }
  for (const Line& line : held) end_hold(line);
  {
    Lock lock(shared_->mutex);
    // A node that stopped answering is not waited for.
    for (const auto& [line, o] : shared_->state.owed) {
      if (!o.silent) owed.emplace_back(line, o.hold.node);
    }
  }
  for (const auto& [line, node] : owed) (void)poll_port(node, line.universe, std::chrono::seconds(1), 1);
  shared_->stop.store(true);
  shared_->wake.signal();
  shared_->notify();
  if (receive_.joinable()) receive_.join();
  if (dmx_.joinable()) dmx_.join();
}

rdm::NodeAddress Network::local_address() const { return shared_->socket.local_address(); }

const NetworkTimes& Network::times() const { return shared_->times; }

Result<std::optional<std::pair<Instant, std::vector<rdm::Uid>>>, ArtNetError> Network::next_table(
    const Line& line, std::uint64_t seen, Instant deadline) {
  using Table = std::optional<std::pair<Instant, std::vector<rdm::Uid>>>;
  Lock lock(shared_->mutex);
  for (;;) {
    const auto& st = shared_->state;
    if (auto it = st.lines.find(line);
        it != st.lines.end() && it->second.tod.tables > seen && it->second.tod.table) {
      return Table(*it->second.tod.table);
    }
    if (st.stopped) return ArtNetError::receiver_stopped(*st.stopped);
    if (shared_->now() >= deadline) return Table();
    shared_->wait_until(lock, deadline);
  }
}

std::pair<std::uint64_t, std::uint64_t> Network::tod_counts(const Line& line) {
  Lock lock(shared_->mutex);
  const auto it = shared_->state.lines.find(line);
  if (it == shared_->state.lines.end()) return {0, 0};
  return {it->second.tod.tables, it->second.tod.naks};
}

void Network::end_hold(const Line& line) {
  std::optional<Hold> hold;
  {
    Lock lock(shared_->mutex);
    auto& st = shared_->state;
    if (auto it = st.lines.find(line); it != st.lines.end() && it->second.hold) {
      hold = std::move(it->second.hold);
      it->second.hold.reset();
      st.ended_at[line] = shared_->now();
    }
  }
  if (hold) shared_->send_zero(line.universe, *hold);
}

void Network::clear_ended(const Line& line) {
  Lock lock(shared_->mutex);
  shared_->state.ended.erase(line);
}

Result<std::unique_ptr<ArtNetTransport>, ArtNetError> Network::open(const rdm::NodeAddress& node,
                                                                   rdm::PortAddress universe) {
  const Line line = Line::of(universe, node);
  detail::LineState* state = nullptr;
  {
    Lock lock(shared_->mutex);
    auto& st = shared_->state;
    if (st.stopped) return ArtNetError::receiver_stopped(*st.stopped);
    if (st.lines.contains(line)) return ArtNetError::already_open(node, universe);
    state = &st.lines.emplace(line, detail::LineState{}).first->second;
  }
  return std::unique_ptr<ArtNetTransport>(
      new ArtNetTransport(shared_from_this(), shared_, *state, node, universe));
}

}  // namespace veltrix::artnet
