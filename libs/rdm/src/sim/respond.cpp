// The request path of a simulated unit: which checks decide a request, the
// reply header, ACK_TIMER deferrals, ACK_OVERFLOW parts and queued messages.

#include <algorithm>

#include "sim/wire.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"

namespace veltrix::rdm::sim {

using namespace wire;

namespace {

// The packet's command class and response type bytes, as the codec names them.
constexpr std::uint8_t byte(CommandClass c) {
  return static_cast<std::uint8_t>(c);
}
constexpr std::uint8_t byte(ResponseType t) {
  return static_cast<std::uint8_t>(t);
}
constexpr std::uint8_t kDiscovery = byte(CommandClass::DiscoveryCommand);
constexpr std::uint8_t kGet = byte(CommandClass::GetCommand);
constexpr std::uint8_t kSet = byte(CommandClass::SetCommand);

constexpr std::uint8_t kAck = byte(ResponseType::Ack);
constexpr std::uint8_t kAckTimer = byte(ResponseType::AckTimer);
constexpr std::uint8_t kNackReason = byte(ResponseType::NackReason);
constexpr std::uint8_t kAckOverflow = byte(ResponseType::AckOverflow);

// Sub-device number that addresses all sub-devices at once; respond() handles it before the
// ordinary sub-device lookup.
constexpr std::uint16_t kAllSubDevices = 0xFFFF;

std::uint8_t cc_of(const RdmPacket& p) {
  return static_cast<std::uint8_t>(p.command_class);
}

bool contains(const std::vector<std::uint16_t>& list, std::uint16_t pid) {
  return std::find(list.begin(), list.end(), pid) != list.end();
}

// Splits `complete` at the stored cursor of `pid`.
OverflowPart split(std::map<std::uint16_t, std::size_t>& cursors, std::size_t part,
                   std::uint16_t pid, const Bytes& complete) {
  // The cursor is the offset of the next unsent byte, and an entry exists only while parts are
  // outstanding. With a part size of 200 and 450 bytes, three calls return bytes 0-199, 200-399
  // and 400-449; the third erases the entry, so a fourth starts again at 0.
  const std::size_t total = complete.size();
  // An answer that now fits in one part also drops a cursor left by a longer one, so the next long
  // answer starts at its first byte.
  if (total <= part) {
    cursors.erase(pid);
    return {complete, false};
  }
  std::size_t start = 0;
  // The caller passes the answer anew for each part and it may have shrunk since the cursor was
  // stored; clamping keeps the iterators below inside it.
  if (auto it = cursors.find(pid); it != cursors.end()) start = std::min(it->second, total);
  const std::size_t end = std::min(total, start + part);
  OverflowPart out{Bytes(complete.begin() + static_cast<std::ptrdiff_t>(start),
                         complete.begin() + static_cast<std::ptrdiff_t>(end)),
                   false};
  if (start + part < total) {
    cursors[pid] = end;
    out.more = true;
  } else {
    cursors.erase(pid);
  }
  return out;
}

// Builds the replies of one request; the message count is filled in last,
// from the queue left after the request.
struct Replier {
  const RdmPacket& request;
  const SimDevice& unit;

  RdmPacket make(std::uint8_t type, std::uint8_t command_class, std::uint16_t sub_device,
                 Bytes data) const {
    RdmPacket r;
    r.destination = request.source;
    r.source = unit.uid;
    // The cast wraps 255 + 1 to 0 when the unit is set to break the echo rule.
    r.transaction_number = static_cast<std::uint8_t>(
        request.transaction_number + (unit.misbehaviour.breaks(Rule::TransactionEchoed) ? 1 : 0));
    // One packet field serves both directions: a request carries the port ID here, a reply the
    // response type.
    r.port_id_or_response_type = type;
    r.message_count = 0;
    r.sub_device = sub_device;
    r.command_class = static_cast<CommandClass>(command_class);
    r.pid = request.pid;
    r.parameter_data = std::move(data);
    return r;
  }
  RdmPacket ack(Bytes data, std::uint16_t sub_device) const {
    // In RDM a response class is its command class plus one, so GET 0x20 is answered with 0x21.
    return make(kAck, static_cast<std::uint8_t>(cc_of(request) + 1), sub_device, std::move(data));
  }
  RdmPacket ack(Bytes data) const { return ack(std::move(data), request.sub_device); }
  RdmPacket overflow(OverflowPart part, std::uint16_t sub_device) const {
    // The last part goes out as a plain ACK, which is how the controller learns that the answer is
    // complete.
    return make(part.more ? kAckOverflow : kAck, static_cast<std::uint8_t>(cc_of(request) + 1),
                sub_device, std::move(part.data));
  }
  RdmPacket timer(std::uint16_t time, std::uint16_t sub_device) const {
    return make(kAckTimer, static_cast<std::uint8_t>(cc_of(request) + 1), sub_device,
                wire::u16(time));
  }
  RdmPacket nack(const NackReason& reason, std::uint16_t sub_device) const {
    // The response classes are written out here, and a class that is neither discovery nor GET is
    // refused as a SET response.
    const std::uint8_t cc = cc_of(request) == kDiscovery ? 0x11
                            : cc_of(request) == kGet     ? 0x21
                                                         : 0x31;
    return make(kNackReason, cc, sub_device, wire::u16(code_of(reason)));
  }
  RdmPacket nack(const NackReason& reason) const { return nack(reason, request.sub_device); }
  RdmPacket nack_code(std::uint16_t code) const { return nack(reason(code)); }
  RdmPacket answer(const Answer& a) const { return a ? ack(*a) : nack(a.error()); }
};

}  // namespace

// Spends one deferral per call. With per_cycle and left both 2, two calls return the time, the
// third refills left and returns nothing so that the real answer goes out, and the cycle starts
// over. A PID without an entry is not deferred.
std::optional<std::uint16_t> SimDevice::take_ack_timer(std::map<std::uint16_t, SimAckTimer>& timers,
                                                       std::uint16_t pid) {
  auto it = timers.find(pid);
  if (it == timers.end()) return std::nullopt;
  SimAckTimer& t = it->second;
  if (t.left > 0) {
    --t.left;
    return t.time;
  }
  t.left = t.per_cycle;
  return std::nullopt;
}

OverflowPart SimDevice::take_overflow_part(std::uint16_t pid, const Bytes& complete) {
  // A part size of zero counts as unset, because split() would otherwise return empty parts and
  // its cursor would not advance.
  const std::size_t part = overflow_part && *overflow_part != 0 ? *overflow_part : kOverflowPart;
  return split(overflow_cursors, part, pid, complete);
}

QueuedMessage SimDevice::take_queued(std::uint8_t status_type) {
  // Queued messages go first, in order of arrival at the front; the requested status type matters
  // only once the queue is empty.
  if (!queued.empty()) {
    QueuedMessage first = std::move(queued.front());
    queued.erase(queued.begin());
    return first;
  }
  const std::uint8_t wanted = rank(status_type);
  for (auto it = status_messages.begin(); it != status_messages.end(); ++it) {
    // Hands out a single status message per request, the first in the list that ranks at least as
    // high as the requested type.
    if (rank(it->status_type) >= wanted) {
      // Copied before the erase, which invalidates the iterator.
      const std::vector<codec::status::StatusMessage> one{*it};
      status_messages.erase(it);
      return {ids::kStatusMessages, codec::status::encode_status_messages(one)};
    }
  }
  // With nothing to report the answer is an empty STATUS_MESSAGES, not a refusal.
  return {ids::kStatusMessages, {}};
}

Answer SimDevice::get_status_messages(std::span<const std::uint8_t> data) {
  if (data.size() != 1) return nack(NR_FORMAT_ERROR);
  // Reading the list empties it: while the answer goes out in parts, each
  // further request is answered from the answer the first part came from.
  if (overflow_cursors.contains(ids::kStatusMessages)) return status_answer_in_parts;
  // Messages ranking below the requested type stay in the list, in their order, for a later
  // request.
  const std::uint8_t wanted = rank(data[0]);
  std::vector<codec::status::StatusMessage> taken;
  std::vector<codec::status::StatusMessage> kept;
  for (auto& m : status_messages) {
    (rank(m.status_type) >= wanted ? taken : kept).push_back(std::move(m));
  }
  status_messages = std::move(kept);
  // The encoded answer is kept in a member because the messages it was built from have just left
  // the list.
  status_answer_in_parts = codec::status::encode_status_messages(taken);
  return status_answer_in_parts;
}

std::optional<RdmPacket> SimDevice::respond(const RdmPacket& request, Instant now) {
  // The silent cases come before everything else, so an unanswered request uses up no deferral,
  // overflow part or queued message.
  if (leaves_at && now >= *leaves_at) return std::nullopt;
  if (contains(silent_pids, request.pid)) return std::nullopt;
  const std::uint8_t cc = cc_of(request);
  if (cc == kSet && contains(unanswered_set_pids, request.pid)) return std::nullopt;

  // Wrapped in a lambda so that each early return still passes through the message count at the
  // end.
  std::optional<RdmPacket> reply = [&]() -> std::optional<RdmPacket> {
    const Replier r{request, *this};
    const std::span<const std::uint8_t> data(request.parameter_data);
    const std::uint16_t sub = request.sub_device;

    // A unit breaking this rule defers each GET before any other check, so the controller gets no
    // final answer however often it asks.
    if (cc == kGet && misbehaviour.breaks(Rule::AckTimerHonoured)) return r.timer(0x0001, sub);

    // A packed request is deferred under the PID it carries.
    std::uint16_t effective = request.pid;
    if ((request.pid == ids::kPackedPidSub && data.size() == 8) ||
        (request.pid == ids::kPackedPidIndex && data.size() == 6)) {
      // The first two data bytes hold the wrapped PID. Only the deferral lookup uses it; the
      // handlers still receive the packed request itself.
      effective = be16(data);
    }

    // Root timers apply to root requests only; a sub-device has its own, consulted further down.
    // Deferring before the handler runs means that a timer reply takes no queued message.
    if (cc == kGet && sub == 0) {
      if (auto time = take_ack_timer(ack_timers, effective)) return r.timer(*time, 0);
    }

    if (cc == kDiscovery) {
      // Of the discovery commands, only mute and un-mute are answered here.
      if (request.pid != ids::kDiscMute && request.pid != ids::kDiscUnMute) return std::nullopt;
      if (request.pid == ids::kDiscUnMute) {
        // Un-mute takes effect at once, while a unit breaking MuteMutes acknowledges the mute
        // without storing it.
        muted = false;
      } else if (!misbehaviour.breaks(Rule::MuteMutes)) {
        muted = true;
      }
      return r.ack(mute_reply(*this));
    }

    if (sub == kAllSubDevices) {
      if (cc == kSet) {
        const Done done = set_all_sub_devices(request.pid, data);
        return done ? r.ack({}) : r.nack(done.error());
      }
      if (cc == kGet && misbehaviour.breaks(Rule::AllCallGetRefused)) {
        const Answer a = get(request.pid, data);
        if (!a) return r.nack(a.error());
        // Split like any other long answer; a whole one could not be sent.
        return r.overflow(take_overflow_part(request.pid, *a), kAllSubDevices);
      }
      return r.nack_code(NR_SUB_DEVICE_OUT_OF_RANGE);
    }

    if (request.pid == ids::kPackedPidSub && sub != 0) {
      return r.nack_code(NR_SUB_DEVICE_OUT_OF_RANGE);
    }

    // Handled ahead of the general GET path because the reply carries a PID other than the
    // requested one.
    if (cc == kGet && request.pid == ids::kQueuedMessage) {
      if (sub != 0) return r.nack_code(NR_SUB_DEVICE_OUT_OF_RANGE);
      if (data.size() != 1) return r.nack_code(NR_FORMAT_ERROR);
      QueuedMessage m = take_queued(data[0]);
      RdmPacket p = r.ack(std::move(m.data), 0);
      // The controller tells from this PID what the data is, so it must be that of the delivered
      // message.
      p.pid = m.pid;
      return p;
    }

    if (sub != 0) {
      // The root's lock also covers its sub-devices. It is tested before the lookup, so a locked
      // unit answers NR_WRITE_PROTECT even for a sub-device number it does not have.
      if (cc == kSet && lock_engaged()) return r.nack_code(NR_WRITE_PROTECT);
      auto it = subdevices.find(sub);
      if (it == subdevices.end()) return r.nack_code(NR_SUB_DEVICE_OUT_OF_RANGE);
      if (cc != kGet && cc != kSet) return std::nullopt;
      SimDevice& device = it->second;
      std::optional<RdmPacket> out;
      if (cc == kGet) {
        if (auto time = take_ack_timer(device.ack_timers, effective)) {
          out = r.timer(*time, sub);
        } else {
          const Answer a = device.get(request.pid, data);
          // Long answers of a sub-device go out in ACK_OVERFLOW parts too,
          // with the sub-device's own cursors and the root's part size.
          if (a) {
            const std::size_t part =
                overflow_part && *overflow_part != 0 ? *overflow_part : kOverflowPart;
            out = r.overflow(split(device.overflow_cursors, part, request.pid, *a), sub);
          } else {
            out = r.nack(a.error());
          }
        }
      } else {
        const Answer a = device.set(request.pid, data);
        out = a ? r.ack(*a) : r.nack(a.error());
      }
      // Runs after each GET or SET that reaches an existing sub-device, including deferred and
      // refused ones.
      lift_sub_device_status(sub);
      return out;
    }

    if (cc == kGet) {
      const Answer a = get(request.pid, data);
      if (!a) return r.nack(a.error());
      return r.overflow(take_overflow_part(request.pid, *a), 0);
    }
    if (cc == kSet) return r.answer(set(request.pid, data));
    return std::nullopt;
  }();

  // Read after the lambda, so a message just taken from the queue is no longer counted. The field
  // is one byte, hence the cap at 255.
  if (reply)
    reply->message_count = static_cast<std::uint8_t>(std::min<std::size_t>(queued.size(), 255));
  return reply;
}

}  // namespace veltrix::rdm::sim
