/*
 * Plays an RDM transport in tests, with no line behind it. The three message calls go through
 * answer(), which counts and logs the request, then takes the next scripted answer, else what the
 * simulated responders say, else the fallback, else silence, and moves the clock on. The
 * responders handle discovery messages alone: branches are answered by UID range and mute state,
 * which mutes and un-mutes change. DMX and the list of known devices bypass all this and use
 * fields of their own.
 */
#include "veltrix/testing/fake_transport.hpp"

#include <algorithm>

#include "veltrix/rdm/discovery_message.hpp"

namespace veltrix::testing {

using rdm::Bytes;
using rdm::ByteView;
using rdm::CommandClass;
using rdm::RdmPacket;

namespace {

// Whatever is neither discovery nor SET is answered as a GET.
CommandClass response_class(CommandClass request) {
  switch (request) {
    case CommandClass::DiscoveryCommand:
      return CommandClass::DiscoveryCommandResponse;
    case CommandClass::SetCommand:
      return CommandClass::SetCommandResponse;
    default:
      return CommandClass::GetCommandResponse;
  }
}

// A response to `request` from `from`, as a well-behaved responder sends it.
RdmPacket response_to(const RdmPacket& request, const rdm::Uid& from, std::uint8_t type,
                      Bytes data) {
  RdmPacket reply;
  reply.destination = request.source;
  reply.source = from;
  reply.transaction_number = request.transaction_number;
  reply.port_id_or_response_type = type;
  reply.message_count = 0;
  reply.sub_device = request.sub_device;
  reply.command_class = response_class(request.command_class);
  reply.pid = request.pid;
  reply.parameter_data = std::move(data);
  return reply;
}

Bytes encoded(const RdmPacket& packet) {
  auto bytes = packet.encode();
  if (bytes) return std::move(*bytes);
  // Too much data for one message: send it anyway, as a broken unit might.
  RdmPacket head = packet;
  // Cut to the largest payload a message can carry, so that the second encoding has a value to
  // give.
  head.parameter_data.resize(rdm::RdmPacket::kMaxParamData);
  return head.encode().value();
}

// High byte first, as RDM sends its numbers: 0x1234 becomes 0x12, 0x34.
Bytes be16(std::uint16_t value) {
  return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)};
}

// A branch reply spoilt beyond reading: the preamble and separator, then
// bytes whose checksum cannot hold.
Bytes garbage_reply() {
  // Laid out as a branch reply: seven preamble bytes, the separator, twelve bytes for the UID and
  // four for the checksum. The twelve sum to 12 * 255 = 3060, which is 0x0BF4.
  Bytes bytes(24, 0xFF);
  for (std::size_t i = 0; i < 7; ++i) bytes[i] = 0xFE;
  bytes[7] = 0xAA;
  bytes[23] = 0x00;  // checksum low byte 0x00 while the sum's low byte is 0xF4
  return bytes;
}

}  // namespace

// ---------------------------------------------------------------- Answer

Answer Answer::response(rdm::ResponseType type, Bytes data) {
  // Only the type and the data are fixed here; build() takes the rest of the message from the
  // request being answered.
  Answer a(Kind::Reply);
  a.response_type_ = static_cast<std::uint8_t>(type);
  a.data_ = std::move(data);
  return a;
}

// The data is the estimated wait in tenths of a second, so 5 stands for half a second.
Answer Answer::ack_timer(std::uint16_t tenths) {
  return response(rdm::ResponseType::AckTimer, be16(tenths));
}

Answer Answer::ack_timer_hi_res(std::uint16_t ms) {
  return response(rdm::ResponseType::AckTimerHiRes, be16(ms));
}

Answer Answer::nack(std::uint16_t reason) {
  return response(rdm::ResponseType::NackReason, be16(reason));
}

// The bytes go out as they stand: build() applies neither the header overrides nor the spoilt
// checksum to them.
Answer Answer::bytes(Bytes raw) {
  Answer a(Kind::Raw);
  a.data_ = std::move(raw);
  return a;
}

Answer Answer::discovery_reply(const rdm::Uid& uid) {
  const auto reply = rdm::encode_discovery_response(uid);
  return bytes(Bytes(reply.begin(), reply.end()));
}

Answer Answer::custom(std::function<Bytes(const RdmPacket&)> make) {
  // Wrapped so that both kinds of function share one path in build(); this one can never choose
  // silence.
  return custom_or_silence(
      [make = std::move(make)](const RdmPacket& request) -> std::optional<Bytes> {
        return make(request);
      });
}

Answer Answer::custom_or_silence(std::function<std::optional<Bytes>(const RdmPacket&)> make) {
  Answer a(Kind::Custom);
  a.make_ = std::move(make);
  return a;
}

Answer Answer::silence() {
  return Answer(Kind::Silence);
}

Answer Answer::error(std::string message) {
  Answer a(Kind::Error);
  a.error_ = std::move(message);
  return a;
}

// Makes the bytes of the reply to `request`. No bytes stands for silence and for an error alike,
// so answer() asks is_error() first.
std::optional<Bytes> Answer::build(ByteView request) const {
  switch (kind_) {
    case Kind::Silence:
    case Kind::Error:
      return std::nullopt;
    case Kind::Raw:
      return data_;
    case Kind::Reply:
    case Kind::Custom:
      break;
  }
  auto decoded = RdmPacket::decode_inner(request, false);
  // A request that cannot be decoded is answered as if it were a default packet, so a scripted
  // reply still goes out.
  RdmPacket req = decoded ? std::move(*decoded) : RdmPacket{};
  if (kind_ == Kind::Custom) return make_(req);

  // Starts from the correct reply, sent by the unit the request was addressed to; the overrides
  // below then spoil single header fields.
  RdmPacket reply = response_to(req, req.destination, response_type_, data_);
  if (source_) reply.source = *source_;
  if (destination_) reply.destination = *destination_;
  // Wraps within a byte: 255 with an offset of 1 gives 0.
  reply.transaction_number = static_cast<std::uint8_t>(reply.transaction_number + tn_offset_);
  if (command_class_) reply.command_class = *command_class_;
  if (pid_) reply.pid = *pid_;
  if (sub_device_) reply.sub_device = *sub_device_;
  if (message_count_) reply.message_count = *message_count_;
  Bytes bytes = encoded(reply);
  // The last byte belongs to the checksum, and adding one always changes it, 0xFF turning into
  // 0x00. It must follow the encoding, which computes a correct checksum.
  if (bad_checksum_) bytes.back() = static_cast<std::uint8_t>(bytes.back() + 1);
  return bytes;
}

// ---------------------------------------------------------------- FakeTransport

FakeTransport::Responder& FakeTransport::add_responder(const rdm::Uid& uid, Behaviour behaviour,
                                                       rdm::MuteReply mute_reply) {
  responders_.push_back({uid, behaviour, std::move(mute_reply), false});
  // The next branch or mute rebuilds the index before using it.
  indexed_ = false;
  return responders_.back();
}

// Rebuilds the lookup if it is stale: pairs of UID and position, sorted so that a range is found
// by binary search, and apart from them the Obnoxious units, which answer outside any range.
void FakeTransport::reindex() {
  if (indexed_) return;
  by_uid_.clear();
  everywhere_.clear();
  for (std::size_t i = 0; i < responders_.size(); ++i) {
    by_uid_.emplace_back(responders_[i].uid.to_u48(), i);
    if (responders_[i].behaviour == Behaviour::Obnoxious) everywhere_.push_back(i);
  }
  std::sort(by_uid_.begin(), by_uid_.end());
  indexed_ = true;
}

std::vector<RdmPacket> FakeTransport::sent_packets() const {
  std::vector<RdmPacket> packets;
  for (const auto& call : calls_) {
    // These calls carry no message to decode. Messages that do not decode are left out as well.
    if (call.op == Op::SendDmx || call.op == Op::StopDmx || call.op == Op::KnownDevices) continue;
    if (auto packet = RdmPacket::decode_inner(call.bytes, false)) packets.push_back(*packet);
  }
  return packets;
}

// Counted apart from the log, so the numbers hold even when the log is not kept.
std::size_t FakeTransport::count(Op op) const {
  return op_counts_[static_cast<std::size_t>(op)];
}

void FakeTransport::clear_log() {
  calls_.clear();
  for (auto& n : op_counts_) n = 0;
  // The branch count also numbers the branches for `drop_every_` and `garble_every_`, so their
  // pattern starts again from 1. The responders keep their mute state.
  branches_ = mutes_ = un_mutes_ = 0;
}

void FakeTransport::count_message(ByteView request) {
  auto packet = RdmPacket::decode_inner(request, false);
  if (!packet || packet->command_class != CommandClass::DiscoveryCommand) return;
  if (packet->pid == rdm::pid::kDiscUniqueBranch) ++branches_;
  if (packet->pid == rdm::pid::kDiscMute) ++mutes_;
  if (packet->pid == rdm::pid::kDiscUnMute) ++un_mutes_;
}

// An answer without a duration of its own takes the usual round trip. Without a clock no time
// passes.
void FakeTransport::pass_time(const std::optional<rdm::Duration>& duration) {
  if (clock_) clock_->advance(duration.value_or(round_trip_));
}

FakeTransport::Outcome FakeTransport::answer(Op op, ByteView request,
                                             std::optional<rdm::Duration> patience) {
  ++op_counts_[static_cast<std::size_t>(op)];
  if (keep_log_) calls_.push_back({op, Bytes(request.begin(), request.end()), patience, false});
  // Has to come before the responders are asked, because branch_reply() reads `branches_` as the
  // number of the branch it is answering.
  count_message(request);

  const Answer* chosen = nullptr;
  std::optional<Answer> scripted;
  if (!script_.empty()) {
    // Moved out before the pop, so that `chosen` does not point into the queue. The responders are
    // not consulted for a scripted answer, so a mute answered by script mutes none of them.
    scripted = std::move(script_.front());
    script_.pop_front();
    chosen = &*scripted;
  } else if (auto simulated = responders_answer(op, request)) {
    pass_time(std::nullopt);
    return *simulated;
  } else if (otherwise_) {
    chosen = &*otherwise_;
  }

  if (!chosen) {
    pass_time(std::nullopt);
    return {};
  }
  // Time passes before the reply is built, so a custom function that reads the clock sees the
  // moment of the answer. An error takes its time too.
  pass_time(chosen->duration());
  if (chosen->is_error()) return {std::nullopt, false, chosen->error_message()};
  return {chosen->build(request), chosen->is_late(), std::nullopt};
}

// An empty result means the message is not one for the responders, and the fallback may answer it.
// An Outcome without a reply means they heard it and kept silent, and the fallback is then not
// used.
std::optional<FakeTransport::Outcome> FakeTransport::responders_answer(Op op, ByteView request) {
  if (responders_.empty()) return std::nullopt;
  auto packet = RdmPacket::decode(request);
  if (!packet || packet->command_class != CommandClass::DiscoveryCommand) return std::nullopt;
  // Branches are answered only when sent as discovery, mutes and un-mutes only when sent as
  // requests.
  if (op == Op::SendDiscovery && packet->pid == rdm::pid::kDiscUniqueBranch)
    return Outcome{branch_reply(*packet), false, std::nullopt};
  if (op != Op::SendDiscovery && packet->pid == rdm::pid::kDiscMute)
    return Outcome{mute_reply(*packet, true), false, std::nullopt};
  if (op != Op::SendDiscovery && packet->pid == rdm::pid::kDiscUnMute)
    return Outcome{mute_reply(*packet, false), false, std::nullopt};
  return std::nullopt;
}

std::optional<Bytes> FakeTransport::branch_reply(const RdmPacket& request) {
  const std::size_t n = branches_;  // this branch's number, from 1
  // The data must be the lower and upper bound of the range, six bytes each.
  if (request.parameter_data.size() != 12) return std::nullopt;
  const ByteView data(request.parameter_data);
  const std::uint64_t lower = rdm::Uid::from_bytes(data.subspan<0, 6>()).to_u48();
  const std::uint64_t upper = rdm::Uid::from_bytes(data.subspan<6, 6>()).to_u48();

  reindex();
  std::vector<Bytes> replies;
  auto consider = [&](const Responder& r) {
    const std::uint64_t u = r.uid.to_u48();
    const bool in_range = u >= lower && u <= upper;
    bool answers = false;
    // Normal and Garbled units fall silent once muted; NeverMutes and IgnoresMute answer whenever
    // they are in range; Obnoxious ones answer regardless of range and mute.
    switch (r.behaviour) {
      case Behaviour::Normal:
      case Behaviour::Garbled:
        answers = in_range && !r.muted;
        break;
      case Behaviour::NeverMutes:
      case Behaviour::IgnoresMute:
        answers = in_range;
        break;
      case Behaviour::Obnoxious:
        answers = true;
        break;
    }
    if (!answers) return;
    const auto encoded = rdm::encode_discovery_response(r.uid);
    Bytes reply(encoded.begin(), encoded.end());
    // One flipped bit in the checksum makes the reply unreadable even when it comes alone.
    if (r.behaviour == Behaviour::Garbled) reply.back() ^= 0x01;
    replies.push_back(std::move(reply));
  };
  for (std::size_t i : everywhere_) consider(responders_[i]);
  // Position 0 sorts before any other entry with the same UID, so units sharing the lower bound
  // are all found.
  auto it = std::lower_bound(by_uid_.begin(), by_uid_.end(), std::pair{lower, std::size_t{0}});
  for (; it != by_uid_.end() && it->first <= upper; ++it) {
    const Responder& r = responders_[it->second];
    // Already considered above; a second reply from the same unit would count as a collision.
    if (r.behaviour != Behaviour::Obnoxious) consider(r);
  }

  // Zero switches a pattern off and keeps it from dividing by zero. Dropping goes first: with 3
  // for dropping and 2 for garbling, branches 2 and 4 are garbled, and 3 and 6 are dropped.
  if (drop_every_ && n % drop_every_ == 0) return std::nullopt;
  if (garble_every_ && n % garble_every_ == 0) return garbage_reply();
  if (replies.empty()) return std::nullopt;
  if (replies.size() == 1) return replies.front();
  if (collision_style_ == CollisionStyle::Garbage) return garbage_reply();
  // Overlapping replies are merged bit by bit, 0x01 and 0x02 giving 0x03. Two units with the same
  // UID and intact replies merge into one readable reply, as if there were a single unit.
  Bytes combined = replies.front();
  for (const auto& reply : replies)
    for (std::size_t i = 0; i < combined.size(); ++i) combined[i] |= reply[i];
  return combined;
}

// Sets the mute state of the units addressed and returns the acknowledgement, if there is one to
// hear.
std::optional<Bytes> FakeTransport::mute_reply(const RdmPacket& request, bool mute) {
  const rdm::Uid to = request.destination;
  reindex();
  std::vector<Responder*> addressed_ones;
  if (to.is_broadcast()) {
    for (auto& r : responders_) addressed_ones.push_back(&r);
  } else {
    const std::uint64_t u = to.to_u48();
    auto it = std::lower_bound(by_uid_.begin(), by_uid_.end(), std::pair{u, std::size_t{0}});
    for (; it != by_uid_.end() && it->first == u; ++it)
      addressed_ones.push_back(&responders_[it->second]);
  }
  std::vector<Bytes> acks;
  for (Responder* responder : addressed_ones) {
    Responder& r = *responder;
    // A broadcast reaches every unit when its manufacturer is 0xFFFF, otherwise just that
    // manufacturer's.
    const bool addressed =
        to == r.uid || (to.is_broadcast() && (to.manufacturer_id == 0xFFFF ||
                                              to.manufacturer_id == r.uid.manufacturer_id));
    if (!addressed) continue;
    // NeverMutes gives no answer to a mute but does acknowledge an un-mute. IgnoresMute
    // acknowledges both, and its flag changes, but branch_reply() does not look at it.
    if (mute && r.behaviour == Behaviour::NeverMutes) continue;
    r.muted = mute && r.behaviour != Behaviour::NeverMutes;
    // Broadcasts are never answered.
    if (!to.is_broadcast())
      acks.push_back(encoded(response_to(request, r.uid, 0x00, r.mute_reply.encode())));
  }
  // Several acknowledgements mean units sharing one UID, whose answers collide. None means a
  // broadcast, an unknown UID or a unit that refuses the mute.
  if (acks.size() != 1) return acks.empty() ? std::nullopt : std::optional<Bytes>(garbage_reply());
  return acks.front();
}

Result<rdm::MaybeReply, rdm::TransportError> FakeTransport::send_request(ByteView request) {
  Outcome out = answer(Op::SendRequest, request, std::nullopt);
  if (out.error) return rdm::TransportError(*out.error);
  if (out.late) return rdm::MaybeReply{};  // past the usual window: missed
  return std::move(out.reply);
}

Result<rdm::PatientReply, rdm::TransportError> FakeTransport::send_request_patiently(
    ByteView request, rdm::Duration patience) {
  Outcome out = answer(Op::SendRequestPatiently, request, patience);
  if (out.error) return rdm::TransportError(*out.error);
  // Tested before lateness, so silence marked late is still no reply.
  if (!out.reply) return rdm::PatientReply::none();
  if (out.late) return rdm::PatientReply::late(std::move(*out.reply));
  return rdm::PatientReply::on_time(std::move(*out.reply));
}

Result<rdm::MaybeReply, rdm::TransportError> FakeTransport::send_discovery(ByteView request) {
  Outcome out = answer(Op::SendDiscovery, request, std::nullopt);
  if (out.error) return rdm::TransportError(*out.error);
  return std::move(out.reply);
}

Status<rdm::TransportError> FakeTransport::send_dmx(const rdm::DmxFrame& frame) {
  ++op_counts_[static_cast<std::size_t>(Op::SendDmx)];
  if (keep_log_) calls_.push_back({Op::SendDmx, {}, std::nullopt, false});
  if (dmx_failure_) return rdm::TransportError(*dmx_failure_);
  // Reached only on success: after a failure the frame held before stays, though the call was
  // counted and logged.
  held_ = frame;
  return Unit{};
}

void FakeTransport::stop_dmx() {
  ++op_counts_[static_cast<std::size_t>(Op::StopDmx)];
  if (keep_log_) calls_.push_back({Op::StopDmx, {}, std::nullopt, false});
  held_.reset();
}

Result<std::optional<std::vector<rdm::Uid>>, rdm::TransportError> FakeTransport::known_devices(
    bool rebuild, const rdm::StopCheck& stop) {
  ++op_counts_[static_cast<std::size_t>(Op::KnownDevices)];
  if (keep_log_) calls_.push_back({Op::KnownDevices, {}, std::nullopt, rebuild});
  // Asks the stop check once and keeps what it said, or nothing when no check was passed. The
  // answer below does not depend on it.
  last_stop_check_ = stop ? std::optional<bool>(stop()) : std::nullopt;
  if (known_failure_) return rdm::TransportError(*known_failure_);
  return known_;
}

}  // namespace veltrix::testing
