/*
 * Carries RDM requests, device tables and DMX output for one universe of one Art-Net node.
 * Incoming packets are queued per line in the shared state under its mutex; an exchange sends one
 * request and then sorts that queue until a reply fits or time runs out. Device lists come from
 * the node's own table, after a flush when a fresh one is wanted. DMX first polls the port to see
 * that nothing else drives it, then records a hold that later frames update directly. The public
 * calls at the edges wrap ArtNetError into the general transport error.
 */
#include "veltrix/artnet/transport.hpp"

#include <algorithm>
#include <limits>

#include "network/shared.hpp"
#include "veltrix/rdm/packet.hpp"

namespace veltrix::artnet {

using detail::Arrival;
using Lock = std::unique_lock<std::mutex>;
using std::chrono::duration_cast;

namespace {

// Bounds the record of one exchange; packets beyond it are no longer recorded but are still
// examined as possible replies.
constexpr std::size_t kMaxHeard = 64;
// The RDM queued message request, whose answer carries the parameter that was queued and so may
// differ in PID from the request.
constexpr std::uint16_t kQueuedMessage = 0x0020;
constexpr auto kMinCheckSettle = std::chrono::milliseconds(100);

// Maps an RDM command class to its response class, for example GET 0x20 to 0x21. Whatever is
// neither discovery nor GET is treated as SET and gives 0x31.
std::uint8_t answer_class(std::uint8_t request_class) {
  switch (request_class) {
    case 0x10:
    case 0x11: return 0x11;
    case 0x20:
    case 0x21: return 0x21;
    default: return 0x31;
  }
}

ArtNetError::Seconds whole_seconds(Duration d) { return duration_cast<ArtNetError::Seconds>(d); }

rdm::TransportError wrap(ArtNetError e) { return rdm::TransportError::wrap(std::move(e)); }

}  // namespace

// state_ is bound by reference, not copied, and its hold is read and written here with the shared
// mutex locked.
ArtNetTransport::ArtNetTransport(std::shared_ptr<Network> network,
                                 std::shared_ptr<detail::Shared> shared, detail::LineState& state,
                                 const rdm::NodeAddress& node, rdm::PortAddress universe)
    : network_(std::move(network)),
      shared_(std::move(shared)),
      state_(state),
      node_(node),
      universe_(universe),
      line_(Line::of(universe, node)) {}

ArtNetTransport::~ArtNetTransport() {
  // The hold is ended while the line's entry still exists; the erasures below would otherwise come
  // first.
  network_->end_hold(line_);
  Lock lock(shared_->mutex);
  auto& st = shared_->state;
  st.lines.erase(line_);
  st.ended.erase(line_);
  // Other transports may use other universes of the same node, so the node's entry goes only with
  // its last line, and only when no request is in flight.
  const bool node_has_lines = std::any_of(st.lines.begin(), st.lines.end(),
                                          [&](const auto& l) { return l.first.node == line_.node; });
  if (auto q = st.nodes.find(line_.node);
      !node_has_lines && q != st.nodes.end() && q->second.in_flight == 0) {
    st.nodes.erase(q);
  }
}

Status<ArtNetError> ArtNetTransport::send(const Bytes& datagram) {
  // send_to returns zero on success and otherwise the error number that becomes the io error.
  if (const int e = shared_->socket.send_to(datagram, node_)) return ArtNetError::io(e);
  return Unit{};
}

// ---- RDM exchange

struct ArtNetTransport::Taken {
  // The arrival stays beside its decoded packet because restore needs both: one to record and
  // time, the other to readdress.
  Arrival arrival;
  rdm::RdmPacket packet;
};

// Sends one request and picks its reply by rank: an exact match at once, then a reply addressed to
// the node itself, then the first packet that could not be decoded. No value means a broadcast or
// silence, while errors mean the request could not be sent or the receiver stopped. Everything
// passed over is left in heard_.
Result<std::optional<ArtNetTransport::Reply>, ArtNetError> ArtNetTransport::exchange(
    rdm::ByteView request, Duration wait) {
  heard_.clear();
  if (request.empty() || request.front() != rdm::RdmPacket::kStartCode) {
    return ArtNetError::encode(EncodeError::no_start_code());
  }
  ArtRdm art;
  art.port_address = universe_;
  // ArtRdm carries the packet without its start code, so the first byte, checked above, is
  // dropped.
  art.data.assign(request.begin() + 1, request.end());
  const Bytes datagram = art.encode();
  // Bytes 3 to 8 hold the destination UID. Testing only its last four catches the broadcast to one
  // manufacturer, such as 1234:FFFFFFFF, as well as the one to all devices.
  const bool broadcast = request.size() >= 9 && std::all_of(request.begin() + 5, request.begin() + 9,
                                                            [](std::uint8_t b) { return b == 0xFF; });

  detail::Permit permit(*shared_, node_);
  // Read after the permit is obtained, so time spent getting it does not shorten the reply window.
  const Instant start = shared_->now();
  auto hear = [&](const Arrival& a) {
    if (heard_.size() >= kMaxHeard) return;
    std::int64_t at_us;
    if (a.at >= start) {
      const auto us = duration_cast<std::chrono::microseconds>(a.at - start).count();
      at_us = std::min<std::int64_t>(us, std::numeric_limits<std::int64_t>::max());
    } else {
      // Keeps packets from before the request negative: one that came 0.4 microseconds early would
      // round to 0 and is recorded as -1.
      at_us = std::min<std::int64_t>(-1, -duration_cast<std::chrono::microseconds>(start - a.at).count());
    }
    heard_.push_back({kHeardCode, a.raw, at_us});
  };
  {
    std::deque<Arrival> earlier;
    {
      Lock lock(shared_->mutex);
      auto it = shared_->state.lines.find(line_);
      // Leftovers of earlier exchanges are taken out before sending, so that they are recorded but
      // cannot pass for this request's reply.
      if (it != shared_->state.lines.end()) earlier.swap(it->second.arrivals);
    }
    for (const Arrival& a : earlier) hear(a);
  }
  if (const auto* h = shared_->hooks.load(std::memory_order_acquire); h && h->sending) h->sending();
  if (auto sent = send(datagram); !sent) return sent.error();
  // RDM devices do not answer a broadcast, so there is nothing to wait for.
  if (broadcast) return std::optional<Reply>();

  auto after = [&](const Arrival& a) { return a.at - start; };
  auto take = [&](const Arrival& a, Bytes bytes) {
    // Each reply taken this way also updates the room known for the node from the fifo size it
    // reported.
    detail::set_room(*shared_, node_, a.rdm.fifo_max);
    return std::optional<Reply>(Reply{std::move(bytes), after(a)});
  };
  const auto req = rdm::RdmPacket::decode(request);

  // candidate is the first reply addressed to someone else while the node's UID is still unknown;
  // fallback is the first undecodable arrival.
  std::optional<Taken> candidate;
  std::optional<Arrival> fallback;
  // Turns a reply the node fetched under its own UID into one the caller can match, by putting
  // back the request's source and transaction number. The original goes to heard_, and its number
  // is kept to spot a repeat later. If the rewritten packet cannot be encoded, the bytes are
  // passed on as they came.
  auto restore = [&](const Taken& t) {
    node_tn_ = t.packet.transaction_number;
    hear(t.arrival);
    rdm::RdmPacket rewritten = t.packet;
    rewritten.destination = req->source;
    rewritten.transaction_number = req->transaction_number;
    auto bytes = rewritten.encode();
    return take(t.arrival, bytes ? std::move(*bytes) : t.arrival.rdm.rdm_packet());
  };
  // Once a better reply is chosen, the undecodable packet is just one more thing heard.
  auto note_fallback = [&] {
    if (fallback) hear(*fallback);
    fallback.reset();
  };

  for (;;) {
    std::optional<Arrival> next;
    {
      Lock lock(shared_->mutex);
      for (;;) {
        // A candidate ends a patient wait early: with reply_wait 2 s and wait 5 s, the search for
        // an exact match stops at 2 s. The deadline is worked out anew on each pass because of
        // this.
        const Instant deadline =
            candidate ? start + std::min(times.reply_wait, wait) : start + wait;
        auto line = shared_->state.lines.find(line_);
        // The queue is looked at before the stop and the deadline, so an answer that has already
        // arrived still counts.
        if (line != shared_->state.lines.end() && !line->second.arrivals.empty()) {
          next = std::move(line->second.arrivals.front());
          line->second.arrivals.pop_front();
          break;
        }
        if (shared_->state.stopped) return ArtNetError::receiver_stopped(*shared_->state.stopped);
        if (shared_->now() >= deadline) break;
        permit.waiting();
        shared_->wait_until(lock, deadline);
      }
    }
    if (!next) break;
    Arrival& a = *next;
    if (!req) {
      // A request we cannot read ourselves: the first answer is its reply.
      return std::optional<Reply>(Reply{a.rdm.rdm_packet(), after(a)});
    }
    const Bytes message = a.rdm.rdm_packet();
    auto reply = rdm::RdmPacket::decode(message);
    if (!reply) {
      if (!fallback) {
        fallback = std::move(a);
      } else {
        hear(a);
      }
      continue;
    }
    const rdm::RdmPacket& p = *reply;
    if (p.destination == req->source && p.source == req->destination &&
        p.transaction_number == req->transaction_number) {
      // An exact match shows the node passing the requester's UID through, so a node UID learned
      // earlier no longer applies.
      node_uid_.reset();
      if (candidate) hear(candidate->arrival);
      note_fallback();
      return take(a, message);
    }
    // The right device answered with the right class and parameter, but to another UID: the node
    // may have asked in its own name.
    const bool proxied =
        p.source == req->destination && p.destination != req->source &&
        static_cast<std::uint8_t>(p.command_class) ==
            answer_class(static_cast<std::uint8_t>(req->command_class)) &&
        (p.pid == req->pid || req->pid == kQueuedMessage);
    if (proxied) {
      if (node_uid_) {
        // With the node's UID known, such a reply is accepted at once, unless it repeats the last
        // transaction number, which marks a second copy of a reply already used.
        if (p.destination == *node_uid_ && !(node_tn_ && *node_tn_ == p.transaction_number)) {
          note_fallback();
          return restore(Taken{std::move(a), p});
        }
        hear(a);
      } else if (!candidate) {
        candidate = Taken{std::move(a), p};
      } else {
        hear(a);
      }
      continue;
    }
    hear(a);
  }
  // Time ran out without an exact match, so the candidate is accepted and its destination
  // remembered as the node's UID. The next exchange then need not wait this long.
  if (candidate) {
    note_fallback();
    node_uid_ = candidate->packet.destination;
    return restore(*candidate);
  }
  if (fallback) return std::optional<Reply>(Reply{fallback->rdm.rdm_packet(), after(*fallback)});
  return std::optional<Reply>();
}

Result<rdm::MaybeReply, rdm::TransportError> ArtNetTransport::send_request(rdm::ByteView request) {
  auto r = exchange(request, times.reply_wait);
  if (!r) return wrap(std::move(r.error()));
  if (!*r) return rdm::MaybeReply();
  return rdm::MaybeReply(std::move((*r)->bytes));
}

Result<rdm::PatientReply, rdm::TransportError> ArtNetTransport::send_request_patiently(
    rdm::ByteView request, Duration patience) {
  // Patience can lengthen the wait but not shorten it. With reply_wait 2 s and patience 5 s, a
  // reply after 3 s is late; with patience 1 s the wait is still 2 s.
  auto r = exchange(request, std::max(times.reply_wait, patience));
  if (!r) return wrap(std::move(r.error()));
  if (!*r) return rdm::PatientReply::none();
  if ((*r)->after > times.reply_wait) return rdm::PatientReply::late(std::move((*r)->bytes));
  return rdm::PatientReply::on_time(std::move((*r)->bytes));
}

// An Art-Net node runs discovery itself and hands out the result as a table, so raw discovery
// requests are refused.
Result<rdm::MaybeReply, rdm::TransportError> ArtNetTransport::send_discovery(rdm::ByteView) {
  return wrap(ArtNetError::discovery_is_the_nodes());
}

// ---- Table of devices

Result<std::vector<rdm::Uid>, ArtNetError> ArtNetTransport::table() {
  // Counted before the request goes out, so that a table or refusal arriving afterwards can be
  // told from older ones.
  const auto [base_tables, base_naks] = network_->tod_counts(line_);
  const Bytes request = *ArtTodRequest{.addresses = {universe_}}.encode();
  for (int round = 0; round < 2; ++round) {
    if (auto sent = send(request); !sent) return sent.error();
    auto t = network_->next_table(line_, base_tables, shared_->now() + times.table_wait);
    if (!t) return t.error();
    if (*t) return std::move((*t)->second);
    // The node refused instead of staying silent, so a second round is not tried.
    if (network_->tod_counts(line_).second > base_naks) {
      return ArtNetError::table_not_ready(node_, universe_);
    }
  }
  const auto no_table = ArtNetError::no_table(node_, universe_, whole_seconds(2 * times.table_wait));
  // Two rounds brought no table; the poll finds out whether the node is silent, lacks the port or
  // has RDM switched off, to give a more exact error.
  auto polled = network_->poll_port(node_, universe_, times.poll_wait, 2);
  if (!polled) return polled.error();
  switch (polled->kind) {
    case PortPoll::Kind::Silent: return no_table;
    case PortPoll::Kind::NodeAnswered: return ArtNetError::no_such_port(node_, universe_);
    case PortPoll::Kind::Listed: break;
  }
  const auto port = detail::output_on(*polled->reply, universe_);
  if (port && port->rdm == false) return ArtNetError::rdm_disabled(node_, universe_);
  return no_table;
}

// Flushes the node's table and polls until discovery is over. A node that reports its discovery
// state is followed through running to stopped; for one that does not, the end is judged by how
// long the newest table has stood unchanged.
Result<std::vector<rdm::Uid>, ArtNetError> ArtNetTransport::rediscover(const rdm::StopCheck& stop) {
  auto discovering_of = [&](const PortPoll& p) -> std::optional<OutputPort> {
    if (p.kind != PortPoll::Kind::Listed) return std::nullopt;
    return detail::output_on(*p.reply, universe_);
  };
  auto first = network_->poll_port(node_, universe_, times.poll_wait, 2);
  if (!first) return first.error();
  const auto first_port = discovering_of(*first);
  // If discovery was running before the flush, seeing it run later does not prove that the flush
  // started it.
  const bool running_before = first_port && first_port->discovering == true;

  const std::uint64_t base = network_->tod_counts(line_).first;
  const Bytes flush = ArtTodControl{.command = TodCommand::AtcFlush, .port_address = universe_}.encode();
  if (auto sent = send(flush); !sent) return sent.error();
  Instant flush_time = shared_->now();
  // Set once: a second flush restarts the quiet period but does not extend the overall limit.
  const Instant deadline = flush_time + times.discovery_limit;

  std::uint64_t last_seen = base;
  std::optional<std::pair<Instant, std::vector<rdm::Uid>>> held;
  bool answered = false;
  bool definite = false;
  bool seen_running = false;
  bool second_flush = false;
  std::optional<Instant> last_pass;

  for (;;) {
    if (last_pass) shared_->sleep_until(*last_pass + times.pass_gap);
    last_pass = shared_->now();
    const Instant now = *last_pass;
    if (stop && stop()) return ArtNetError::discovery_cancelled(node_, universe_);
    if (now > deadline) {
      const bool no_table_since = network_->tod_counts(line_).first == base;
      if (no_table_since && running_before) {
        return ArtNetError::no_table_after_flush(node_, universe_, whole_seconds(times.discovery_limit));
      }
      return ArtNetError::discovery_timeout(node_, universe_, whole_seconds(times.discovery_limit));
    }
    // The poll is cut to the time left, so the last pass does not overrun the deadline by a full
    // poll_wait.
    const Duration left = deadline - now;
    auto polled = network_->poll_port(node_, universe_, std::min(left, times.poll_wait), 1);
    if (!polled) return polled.error();
    if (polled->kind != PortPoll::Kind::Silent) answered = true;
    if (const auto tables = network_->tod_counts(line_).first; tables > last_seen) {
      // A deadline of now makes this a pick-up of the table just counted, not a wait.
      auto t = network_->next_table(line_, last_seen, shared_->now());
      if (!t) return t.error();
      if (*t) held = std::move(**t);
      last_seen = tables;
    }
    const Instant after = shared_->now();
    const auto port = discovering_of(*polled);
    if (!port || !port->discovering) {
      // No discovery state is reported. A table that has stood for quiet_wait is enough if the
      // node has answered a poll, otherwise it must stand for settle_wait. Once the state has been
      // reported, a missing one no longer ends the loop here.
      if (!definite && held &&
          ((answered && after - held->first >= times.quiet_wait) ||
           after - held->first >= times.settle_wait)) {
        return std::move(held->second);
      }
      continue;
    }
    if (port->rdm == false) return ArtNetError::rdm_disabled(node_, universe_);
    if (*port->discovering) {
      seen_running = true;
      definite = true;
      // A node that reported running before the flush may go on doing so, so a table that has
      // stood for settle_wait is accepted.
      if (running_before && held && after - held->first >= times.settle_wait) {
        return std::move(held->second);
      }
      continue;
    }
    // Discovery not running.
    definite = true;
    // Running was seen and has stopped, so the finished table is fetched.
    if (seen_running) return table();
    // Discovery may not have started yet, so not running counts only after quiet_wait.
    if (after - flush_time < times.quiet_wait) continue;
    // Neither a run nor a table followed the flush, which may have been lost, so it is sent once
    // more.
    if (network_->tod_counts(line_).first == base && !second_flush) {
      if (auto sent = send(flush); !sent) return sent.error();
      flush_time = shared_->now();
      second_flush = true;
      seen_running = false;
      continue;
    }
    return table();
  }
}

Result<std::optional<std::vector<rdm::Uid>>, rdm::TransportError> ArtNetTransport::known_devices(
    bool fresh, const rdm::StopCheck& stop) {
  // A fresh list can take up to the discovery limit and can be cancelled through stop; table()
  // does not consult it.
  auto uids = fresh ? rediscover(stop) : table();
  if (!uids) return wrap(std::move(uids.error()));
  return std::optional<std::vector<rdm::Uid>>(std::move(*uids));
}

// ---- DMX

Result<std::string, ArtNetError> ArtNetTransport::check_port_before_output() {
  // Why an earlier hold ended stays until a hold replaces it or the output
  // is stopped: a frame refused here must not hide it from dmx_ended().
  detail::Listening listening(*shared_);
  // Taken before the poll, so that the scan of stored replies below includes those which this poll
  // brought in.
  const Instant start = shared_->now();
  auto polled =
      detail::poll_port_listening(*shared_, node_, universe_, times.poll_wait, 2, start);
  if (!polled) return polled.error();
  if (polled->kind == PortPoll::Kind::Silent) return ArtNetError::no_poll_reply(node_, universe_);
  if (polled->kind == PortPoll::Kind::NodeAnswered) return ArtNetError::no_such_port(node_, universe_);

  const Instant polled_at = shared_->now();
  // A node may answer one poll with several replies. The pause is twice the time the first took,
  // but at least 100 ms: 30 ms gives 100 ms, 80 ms gives 160 ms.
  shared_->sleep_until(polled_at + std::max<Duration>(2 * (polled_at - start), kMinCheckSettle));
  std::vector<ArtPollReply> replies{*polled->reply};
  std::optional<Instant> ended_at;
  std::optional<detail::Taken> taken;
  {
    Lock lock(shared_->mutex);
    for (const auto& [at, node] : shared_->state.replies) {
      // Compared by IP alone, and limited to replies since the poll that list this universe.
      if (at >= start && node.from.same_ip(node_) && detail::output_on(node.reply, universe_)) {
        replies.push_back(node.reply);
      }
    }
    if (auto it = shared_->state.ended_at.find(line_); it != shared_->state.ended_at.end()) {
      ended_at = it->second;
    }
    if (auto it = shared_->state.taken.find(line_); it != shared_->state.taken.end()) taken = it->second;
  }
  const std::string name = polled->reply->long_name.shown;
  const Instant now = shared_->now();
  const bool ours_recently = ended_at && now - *ended_at < times.ours_recently;
  // A port taken from the bench's hold since its own output last ended is
  // still the other source's, whatever the node reports of the bench.
  const bool taken_recently =
      taken && now - taken->at < times.ours_recently && (!ended_at || taken->at > *ended_at);
  // One reply is enough to refuse the port; the name is returned only when every reply passes.
  for (const ArtPollReply& reply : replies) {
    const auto port = detail::output_on(reply, universe_);
    if (!port) return ArtNetError::no_such_port(node_, universe_);
    if (port->sacn) return ArtNetError::port_is_sacn(node_, name, universe_);
    if (port->outputting) {
      if (taken_recently) return ArtNetError::port_taken(node_, name, universe_, taken->by);
      // A port merging two sources has one besides the bench's last hold,
      // which ended: that one is the likelier cause.
      return ArtNetError::port_driven(node_, name, universe_, ours_recently && !port->merging);
    }
    // The top two bits of Status3 are the failsafe state. With 0x80 set it is 2, full, or 3, a
    // recorded scene, so the lights would come on when the data stops.
    if (reply.status3 && (*reply.status3 & 0x80)) {
      return ArtNetError::failsafe_lights(node_, name, static_cast<Failsafe>(*reply.status3 >> 6));
    }
  }
  return name;
}

namespace {
constexpr const char* kEndedText = "the program is ending: its output was let go";
}  // namespace

// With a hold in place the frame updates it and goes out at once. Otherwise the port is checked
// first, without the lock because the check polls and sleeps, and the hold is made afterwards.
Status<ArtNetError> ArtNetTransport::dmx(const rdm::DmxFrame& frame) {
  const auto levels = frame.levels();
  // Encoded once, straight from the frame into the datagram kept for it.
  if (auto encoded = ArtDmx::encode_into(frame_, universe_, levels); !encoded)
    return ArtNetError::encode(encoded.error());
  {
    Lock lock(shared_->mutex);
    if (shared_->released_at_end.load()) return ArtNetError::receiver_stopped(kEndedText);
    if (state_.hold) {
      detail::Hold& hold = *state_.hold;
      // The width only grows, so the zero datagram covers every slot driven so far: after 512
      // levels and then 24, it still spans 512.
      if (levels.size() > hold.widest) {
        hold.widest = levels.size();
        hold.zero = detail::zero_datagram(universe_, hold.widest);
      }
      hold.levels.assign(levels.begin(), levels.end());
      hold.sent_at = shared_->now();
      // Released before the send, so the socket call does not keep others from the shared state.
      lock.unlock();
      // A hold's node is its line's, this transport's own.
      if (const int e = shared_->socket.send_to(frame_, node_)) return ArtNetError::io(e);
      return Unit{};
    }
  }
  auto checked = check_port_before_output();
  if (!checked) return std::move(checked).error();
  {
    Lock lock(shared_->mutex);
    // Asked again because the output may have been let go while the port was being checked.
    if (shared_->released_at_end.load()) return ArtNetError::receiver_stopped(kEndedText);
    auto& st = shared_->state;
    st.ended.erase(line_);
    std::size_t widest = levels.size();
    // An earlier hold still owed on this line is taken over by the new one, which keeps the larger
    // width so the slots it drove remain covered.
    if (auto owed = st.owed.find(line_); owed != st.owed.end()) {
      widest = std::max(widest, owed->second.hold.widest);
      st.owed.erase(owed);
    }
    const Instant now = shared_->now();
    // Recorded before the first frame is sent, so the hold stays even if that send fails.
    state_.hold = detail::Hold{Bytes(levels.begin(), levels.end()), now, now, node_, widest,
                               std::move(*checked), 0, detail::zero_datagram(universe_, widest)};
  }
  return send(frame_);
}

Status<rdm::TransportError> ArtNetTransport::send_dmx(const rdm::DmxFrame& frame) {
  auto done = dmx(frame);
  if (!done) return wrap(std::move(done.error()));
  return Unit{};
}

void ArtNetTransport::stop_dmx() {
  // Clears the stored reason as well, so dmx_ended() does not go on reporting an earlier end after
  // a deliberate stop.
  network_->clear_ended(line_);
  network_->end_hold(line_);
}

std::optional<std::string> ArtNetTransport::dmx_ended() {
  Lock lock(shared_->mutex);
  // The reason stays after being read; a new hold, stop_dmx() or the destructor removes it.
  const auto it = shared_->state.ended.find(line_);
  if (it == shared_->state.ended.end()) return std::nullopt;
  return it->second;
}

std::optional<rdm::DmxFrame> ArtNetTransport::held_dmx() {
  Lock lock(shared_->mutex);
  if (!state_.hold) return std::nullopt;
  // Built from the levels while the lock is held, so a frame stored at the same time cannot mix
  // into it.
  return rdm::DmxFrame::from_levels(state_.hold->levels);
}

}  // namespace veltrix::artnet
