// Starting and stopping a simulated node, and its node thread: reading the
// socket and answering or queueing each packet.

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "sim/node.hpp"
#include "veltrix/core/failure.hpp"
#include "veltrix/rdm/dmx.hpp"

namespace veltrix::artnet::sim {

namespace detail {

namespace {

constexpr std::size_t kNodeReceiveBuffer = 2048;

using NodeLock = std::unique_lock<std::mutex>;

// Stops the node and waits for every thread of `threads`, in order.
void stop_and_join(Node& node, std::vector<std::thread>& threads) {
  // The flag has to be set before joining, since the threads' loops end only when they see it.
  node.stop = true;
  for (std::thread& t : threads) {
    if (t.joinable()) t.join();
  }
  threads.clear();
}

}  // namespace

void RequestQueue::push(Request request) {
  {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(request));
  }
  // Notified after the mutex is released, so the woken thread need not wait for it.
  ready_.notify_one();
}

std::optional<Request> RequestQueue::pop_for(std::chrono::milliseconds wait) {
  NodeLock lock(mutex_);
  // The predicate absorbs spurious wakeups and returns at once when a request was queued before
  // the wait began.
  if (!ready_.wait_for(lock, wait, [&] { return !items_.empty(); })) return std::nullopt;
  Request r = std::move(items_.front());
  items_.pop_front();
  return r;
}

// Failure to start comes back as an error number instead of an exception. Exceptions from `body`
// are caught inside the thread, because one that left it would end the whole process.
Result<std::thread, int> spawn_thread(std::string name, std::function<void()> body) {
  try {
    std::thread thread([body = std::move(body)] {
      try {
        body();
      } catch (...) {
        // A thread that fails ends like the others; its failure goes with it.
      }
    });
    // Named from here, so the name is there once the node has started (a
    // thread naming itself may not have run yet when its starter returns).
    ::pthread_setname_np(thread.native_handle(), name.c_str());
    return thread;
  } catch (const std::system_error& e) {
    // Zero would read as no error, so EAGAIN stands in for it.
    return Err{e.code().value() != 0 ? e.code().value() : EAGAIN};
  }
}

// Binds the socket, discovers each line, and only then starts threads, so the setup needs no
// locks. On failure the caller gets an error with no thread left running and the socket closed.
Result<SimNode, IoError> SimNodeStarter::start(const NodeAddress& address,
                                               std::vector<SimPort> ports,
                                               SimNodeOptions options, const Spawn& spawn) {
  auto socket = UdpSocket::bind(address, kStep, /*broadcast=*/false);
  if (!socket) return IoError::from_errno(socket.error());
  // Shared, because each thread keeps its own reference, including detached rediscovery threads
  // that may outlast the SimNode.
  auto node = std::make_shared<Node>(std::move(options), std::move(*socket));
  std::vector<std::shared_ptr<RequestQueue>> queues;
  for (SimPort& p : ports) {
    Port port;
    port.queue = std::make_shared<RequestQueue>();
    port.line = std::move(p.line);
    port.universe = p.universe;
    port.rdm = p.rdm;
    // A port with RDM off keeps an empty table.
    if (port.rdm) port.discover(node->options.stop);
    // Stopped while discovering: the socket closes with the node, no thread started.
    if (node->options.stop && node->options.stop()) return IoError::from_errno(ECANCELED);
    queues.push_back(port.queue);
    node->ports.push_back(std::move(port));
  }

  std::vector<std::thread> threads;
  const auto started = [&](Result<std::thread, int> t) -> std::optional<IoError> {
    if (!t) {
      // Nothing half-started stays behind: the threads end, the socket closes.
      stop_and_join(*node, threads);
      return IoError::no_thread(t.error());
    }
    threads.push_back(std::move(*t));
    return std::nullopt;
  };
  // Started only once `ports` is complete: growing the vector would move ports that running
  // threads reach by index. The node thread comes last, so every queue has its reader before
  // packets arrive.
  for (std::size_t i = 0; i < queues.size(); ++i) {
    auto t = spawn("sim port " + std::to_string(i + 1),
                   [node, i, queue = queues[i]] { node->serve_port(i, queue); });
    if (auto error = started(std::move(t))) return *error;
  }
  if (auto error = started(spawn("sim node", [node] { node->run(); }))) return *error;
  return SimNode(std::move(threads), std::move(node));
}

// ---- The node thread ----

void Node::run() {
  std::vector<std::uint8_t> buffer(kNodeReceiveBuffer);
  while (!stop) {
    auto received = socket.receive(buffer);
    if (!received) continue;  // the 20 ms timeout, or any other receive error
    // The marker must come from the node's own address; the same bytes from elsewhere are treated
    // as an ordinary datagram. Its number follows the text, low byte first, as SimNode::settled
    // writes it.
    if (received->length == kSettleMarker.size() + 8 && received->from == socket.local_address() &&
        std::equal(kSettleMarker.begin(), kSettleMarker.end(), buffer.begin())) {
      std::uint64_t mark = 0;
      for (std::size_t i = 0; i < 8; ++i) mark |= std::uint64_t{buffer[kSettleMarker.size() + i]} << (8 * i);
      {
        std::lock_guard lock(activity_mutex);
        // Taking the maximum means that a marker read late cannot lower the count.
        markers_read = std::max(markers_read, mark);
      }
      activity_changed.notify_all();
      continue;
    }
    // Only the received length is decoded, since the buffer may still hold the tail of an earlier,
    // longer datagram.
    auto packet = Packet::decode(ByteView(buffer).first(received->length));
    if (packet) handle(*packet, received->from);
    // Counted after handling, and for datagrams that do not decode as well.
    note([](SimNodeActivity& a) { ++a.datagrams; });
  }
}

// Counts bytes only when the send succeeded. It does not wake activity waiters; the note that
// callers make afterwards does that where there is one.
void Node::send(const Bytes& datagram, const NodeAddress& to) const {
  if (socket.send_to(datagram, to) != 0) return;
  std::lock_guard lock(activity_mutex);
  activity.sent_bytes += datagram.size();
}

// `change` runs under activity_mutex, so it must not call note or send, which would lock it again.
// Callers may hold ports_mutex here, so ports_mutex must never be taken while activity_mutex is
// held.
void Node::note(const std::function<void(SimNodeActivity&)>& change) {
  {
    std::lock_guard lock(activity_mutex);
    change(activity);
  }
  activity_changed.notify_all();
}

// Packets of other kinds are ignored, though run still counts them as datagrams.
void Node::handle(const Packet& packet, const NodeAddress& from) {
  if (packet.as<ArtPoll>() != nullptr) {
    poll(from);
  } else if (const auto* r = packet.as<ArtTodRequest>()) {
    tod_request(*r, from);
  } else if (const auto* c = packet.as<ArtTodControl>()) {
    tod_control(*c, from);
  } else if (const auto* m = packet.as<ArtRdm>()) {
    rdm(*m, from);
  } else if (const auto* d = packet.as<ArtDmx>()) {
    dmx(*d, from);
  }
}

void Node::subscribe(const NodeAddress& from) {
  std::lock_guard lock(subscribers_mutex);
  subscribers.insert(from);
}

namespace {
// ArtPollReply numbers a node's replies 1 to 255.
constexpr std::size_t kMaxBindIndex = 255;
}  // namespace

// Reads the port's sources and discovery state, so the caller must hold ports_mutex.
ArtPollReply Node::poll_reply(const Port& port, std::size_t index, const Quad& ip,
                              Instant now) const {
  const std::uint16_t u = port.universe.value();
  ArtPollReply r;
  r.ip = ip;
  r.port = 6454;
  r.vers_info = 1;
  // The universe is split over three fields: 0x1234 gives net 0x12, sub-net 0x3 and, in sw_out,
  // 0x4.
  r.net_switch = static_cast<std::uint8_t>(u >> 8 & 0x7F);
  r.sub_switch = static_cast<std::uint8_t>(u >> 4 & 0x0F);
  r.status1 = 0x02;
  r.esta_man = 0x7FFF;
  r.short_name = Text{"Port " + std::to_string(index + 1), std::nullopt};
  r.long_name = Text{options.name, std::nullopt};
  r.node_report = Text{"#0001 [0000] Power On Tests successful", std::nullopt};
  r.num_ports = 1;
  r.port_types = {0x80, 0, 0, 0};
  r.good_output_a = {port.good_output_a(now, options), 0, 0, 0};
  r.sw_out = {static_cast<std::uint8_t>(u & 0x0F), 0, 0, 0};
  r.bind_ip = ip;
  r.bind_index = static_cast<std::uint8_t>(std::min<std::size_t>(index + 1, 255));
  r.status2 = 0x08;
  r.good_output_b = Quad{port.good_output_b(), 0, 0, 0};
  // The setting goes into the top two bits, where `found` in rig.cpp reads it back.
  r.status3 = static_cast<std::uint8_t>((options.failsafe & 0x03) << 6);
  return r;
}

void Node::poll(const NodeAddress& from) {
  Quad ip{};
  const NodeAddress local = socket.local_address();
  // For a local address that is not IPv4, the reply carries a zero IP.
  if (local.is_v4()) std::copy_n(local.bytes.begin(), 4, ip.begin());
  // One instant serves all replies, so their source timeouts are judged alike.
  const Instant now = this->now();
  std::lock_guard lock(ports_mutex);
  if (ports.size() <= kMaxBindIndex) {
    for (std::size_t i = 0; i < ports.size(); ++i) send(poll_reply(ports[i], i, ip, now).encode(), from);
    note([](SimNodeActivity& a) { ++a.polls; });
    return;
  }
  // More ports than bind indexes: each reply carries up to four consecutive
  // ports of one net and sub-net, as a node of that many ports answers.
  std::size_t bind = 1;
  for (std::size_t i = 0; i < ports.size();) {
    ArtPollReply r = poll_reply(ports[i], i, ip, now);
    r.bind_index = static_cast<std::uint8_t>(std::min(bind++, kMaxBindIndex));
    // A reply has room for one net and sub-net only, so just the low four bits of the universe may
    // differ within it. Ports on 0x010 to 0x015 give a reply of four ports and one of two.
    const std::uint16_t group = ports[i].universe.value() >> 4;
    std::size_t k = 1;
    for (; k < 4 && i + k < ports.size() && ports[i + k].universe.value() >> 4 == group; ++k) {
      const Port& more = ports[i + k];
      r.port_types[k] = 0x80;
      r.good_output_a[k] = more.good_output_a(now, options);
      r.sw_out[k] = static_cast<std::uint8_t>(more.universe.value() & 0x0F);
      (*r.good_output_b)[k] = more.good_output_b();
    }
    // `k` is both the number of ports packed and the step to the next group, so no port is skipped
    // or sent twice.
    r.num_ports = static_cast<std::uint16_t>(k);
    send(r.encode(), from);
    i += k;
  }
  note([](SimNodeActivity& a) { ++a.polls; });
}

// The sender is subscribed even if no port matches, and so gets the tables of later rediscoveries.
// While one is running, tod_packets makes the answer a TodNak.
void Node::tod_request(const ArtTodRequest& request, const NodeAddress& from) {
  subscribe(from);
  std::lock_guard lock(ports_mutex);
  for (std::size_t i = 0; i < ports.size(); ++i) {
    const Port& port = ports[i];
    const auto& asked = request.addresses;
    if (!port.rdm || std::find(asked.begin(), asked.end(), port.universe) == asked.end()) continue;
    for (const Bytes& datagram : port.tod_packets(i)) send(datagram, from);
  }
}

void Node::tod_control(const ArtTodControl& control, const NodeAddress& from) {
  subscribe(from);
  std::lock_guard lock(ports_mutex);
  const auto it = std::find_if(ports.begin(), ports.end(), [&](const Port& p) {
    return p.rdm && p.universe == control.port_address;
  });
  if (it == ports.end()) return;
  const auto index = static_cast<std::size_t>(it - ports.begin());
  if (control.command == TodCommand::AtcFlush) {
    // The new number makes any earlier rediscovery of this port stale: it finds a different
    // generation when it wakes and leaves.
    const std::uint64_t g = ++generation;
    it->tod.clear();
    it->discovery = g;
    note([](SimNodeActivity& a) { ++a.rediscoveries; });
    // The thread is detached, so it holds the node through shared_from_this. It also needs
    // ports_mutex, held here until the reply below is sent, so its new table cannot overtake the
    // TodNak even with a discovery_time of zero.
    auto t = spawn_thread("sim discovery", [node = shared_from_this(), index, g] {
      node->rediscover(index, g);
      // Runs that were replaced or stopped count too, which keeps the two totals comparable in
      // SimNode::settled.
      node->note([](SimNodeActivity& a) { ++a.rediscovered; });
    });
    if (t) t->detach();  // a failure to start it leaves the rediscovery pending
  } else if (control.command == TodCommand::AtcEnd) {
    it->discovery.reset();
  }
  // A flush is answered at once with a TodNak; other commands get the table as it stands.
  for (const Bytes& datagram : it->tod_packets(index)) send(datagram, from);
}

void Node::rdm(const ArtRdm& request, const NodeAddress& from) {
  {
    std::lock_guard lock(controllers_mutex);
    // Recorded even when the request is refused below; with rdm_to_all, replies go to every
    // address in this set.
    rdm_controllers.insert(from);
  }
  std::lock_guard lock(ports_mutex);
  std::size_t total = 0;
  for (const Port& p : ports) total += p.pending;
  const auto it = std::find_if(ports.begin(), ports.end(), [&](const Port& p) {
    return p.rdm && p.universe == request.port_address;
  });
  if (it == ports.end()) return;
  // A rdm_queue of 0 lets each port hold one waiting request. Otherwise the limit is shared by all
  // ports: at 4, three waiting on one port and one on another mean the next is refused. A request
  // whose exchange has begun no longer counts.
  const bool admitted = options.rdm_queue == 0 ? it->pending == 0 : total < options.rdm_queue;
  if (!admitted) return;
  // Counted before the port thread can take it, so that a test never sees
  // it handled before it was taken.
  note([](SimNodeActivity& a) { ++a.rdm_taken; });
  // The port thread may pop this at once, but it needs ports_mutex to lower `pending`, so the
  // increment below always comes first.
  it->queue->push(Request{request, from});
  ++it->pending;
}

// Records the sender's levels, merges all live sources and passes the result to the line. The
// port's RDM setting plays no part, and only the first port on the universe receives the data.
void Node::dmx(const ArtDmx& data, const NodeAddress& from) {
  std::lock_guard lock(ports_mutex);
  const auto it = std::find_if(ports.begin(), ports.end(),
                               [&](const Port& p) { return p.universe == data.port_address; });
  if (it == ports.end()) return;
  Port& port = *it;
  const Instant now = this->now();
  // Expired sources go before the lookup, so one that returns after source_life joins at the end
  // as new.
  std::erase_if(port.sources, [&](const Source& s) { return now - s.seen >= options.source_life; });
  // The UDP port is zeroed so that a sender that changes it remains the same source.
  const NodeAddress host = from.with_port(0);
  const auto found = std::find_if(port.sources.begin(), port.sources.end(), [&](const Source& s) {
    return s.address == host && s.physical == data.physical;
  });
  if (found != port.sources.end()) {
    found->seen = now;
    found->levels = data.data;
  } else {
    port.sources.push_back(Source{data.data, now, host, data.physical});
  }

  Bytes merged;
  // The current sender was just refreshed or added, so there is at least one source and front() is
  // valid.
  if (port.sources.size() == 1) {
    merged = port.sources.front().levels;
  } else if (!options.ltp) {
    // The highest level wins in each slot, and shorter frames count as zero beyond their end: {10,
    // 200} and {50, 100, 7} give {50, 200, 7}.
    for (const Source& s : port.sources) {
      if (s.levels.size() > merged.size()) merged.resize(s.levels.size(), 0);
      for (std::size_t k = 0; k < s.levels.size(); ++k) merged[k] = std::max(merged[k], s.levels[k]);
    }
  } else {
    const Source* latest = &port.sources.front();
    for (const Source& s : port.sources) {
      // With >=, the source first heard later wins when two were seen at the same instant.
      if (s.seen >= latest->seen) latest = &s;
    }
    merged = latest->levels;
  }
  (void)port.line.send_dmx(rdm::DmxFrame::from_levels(merged));
}

}  // namespace detail

// ---- SimNode ----

Result<SimNode, IoError> SimNode::start(const rdm::NodeAddress& address,
                                        std::vector<SimPort> ports, SimNodeOptions options) {
  return detail::SimNodeStarter::start(address, std::move(ports), std::move(options),
                                       detail::spawn_thread);
}

SimNode& SimNode::operator=(SimNode&& other) noexcept {
  if (this != &other) {
    // The old threads must be joined first, because assigning over a joinable std::thread ends the
    // program. The self-check above keeps a node from stopping itself here.
    stop();
    threads_ = std::move(other.threads_);
    node_ = std::move(other.node_);
  }
  return *this;
}

SimNode::~SimNode() { stop(); }

// Can be called repeatedly, and on a moved-from object, since `node_` is then empty. The socket
// closes when the last reference goes, which may be that of a detached rediscovery.
void SimNode::stop() {
  if (node_) detail::stop_and_join(*node_, threads_);
  node_.reset();
}

// Needs a running node: after stop or a move, `node_` is empty. The same holds for the methods
// below.
SimNodeActivity SimNode::activity() const {
  std::lock_guard lock(node_->activity_mutex);
  return node_->activity;
}

// `done` is called with activity_mutex held, so it must not call back into activity() or
// settled().
bool SimNode::wait_for(const std::function<bool(const SimNodeActivity&)>& done, Duration limit) const {
  std::unique_lock lock(node_->activity_mutex);
  return node_->activity_changed.wait_for(lock, limit, [&] { return done(node_->activity); });
}

// Sends a numbered marker to the node's own socket and waits until the node thread has read it and
// all accepted requests and rediscoveries are finished. If the marker is lost, the wait runs to
// `limit` and the answer is false.
bool SimNode::settled(Duration limit) const {
  const auto until = std::chrono::steady_clock::now() + limit;
  std::uint64_t mark;
  {
    std::lock_guard lock(node_->activity_mutex);
    mark = ++node_->markers_sent;
  }
  Bytes marker(detail::kSettleMarker.begin(), detail::kSettleMarker.end());
  for (std::size_t i = 0; i < 8; ++i) marker.push_back(static_cast<std::uint8_t>(mark >> (8 * i)));
  (void)node_->socket.send_to(marker, node_->socket.local_address());
  std::unique_lock lock(node_->activity_mutex);
  return node_->activity_changed.wait_until(lock, until, [&] {
    const SimNodeActivity& a = node_->activity;
    // With >=, a later caller's marker also satisfies this one.
    return node_->markers_read >= mark && a.rdm_handled == a.rdm_taken && a.rediscovered == a.rediscoveries;
  });
}

rdm::NodeAddress SimNode::addr() const {
  const rdm::NodeAddress a = node_->socket.local_address();
  if (a.port == 0) core::fail("a bound socket has an address");
  return a;
}

}  // namespace veltrix::artnet::sim
