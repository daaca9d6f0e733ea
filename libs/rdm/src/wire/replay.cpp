/*
 * Plays a recorded log back as a transport. Construction sorts the exchanges into answers by
 * request, discovery replies by branch and device lists, and gathers the UIDs of the devices seen.
 * Plain and patient requests share one lookup, which adapts the recorded reply to the new request.
 * Mute commands change which devices are awake, and discovery is answered from that set, so a
 * sweep that branches differently from the recorded one can still be answered. The last part reads
 * a log from text, keeping good lines and reporting bad ones.
 */
#include "veltrix/rdm/wire/replay.hpp"

#include <algorithm>

#include "veltrix/json/json.hpp"
#include "veltrix/rdm/discovery_message.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::rdm::wire::replay {

namespace {

constexpr std::size_t kRewriteMin = 16;  // bytes up to and including the transaction number
// The least time a late reply is allowed in send_request_patiently, even when the caller's
// patience is shorter.
constexpr Duration kLateAllowance = std::chrono::milliseconds(250);
constexpr std::string_view kTransportPrefix = "transport: ";

std::optional<RdmPacket> decode_unchecked(ByteView bytes) {
  auto packet = RdmPacket::decode_inner(bytes, false);
  if (!packet) return std::nullopt;
  return std::move(*packet);
}

// A recorded failure's sentence is the transport error's whole text; the
// failure given back reads exactly the same.
TransportError failure(const std::string& sentence) {
  // A sentence such as "transport: no device" is passed on as "no device"; one without the prefix
  // is passed on whole.
  std::string_view detail = sentence;
  if (detail.substr(0, kTransportPrefix.size()) == kTransportPrefix)
    detail.remove_prefix(kTransportPrefix.size());
  return TransportError(std::string(detail));
}

// A recorded time as a duration; a log may hold any 64-bit number, so times
// beyond what a duration holds saturate instead of overflowing.
Duration recorded_time(std::uint64_t us) {
  // The limit is compared as unsigned before any cast, so a value past the signed range is caught
  // here and does not turn negative.
  constexpr auto kMaxUs = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(Duration::max()).count());
  if (us >= kMaxUs) return Duration::max();
  return std::chrono::microseconds(static_cast<std::int64_t>(us));
}

std::uint16_t sum16(ByteView bytes) {
  return rdm_checksum(bytes);
}

Uid uid_at(ByteView bytes, std::size_t at) {
  return Uid::from_bytes(bytes.subspan(at).first<Uid::kWireSize>());
}

// The devices a DISC_MUTE / DISC_UN_MUTE to `destination` reaches.
std::vector<Uid> addressed(const std::set<Uid>& known, const Uid& destination) {
  // Three cases: the broadcast to everyone, a broadcast to one manufacturer, and a single UID. The
  // full broadcast is tested first because the manufacturer branch would match its ID literally. A
  // single UID that is not known reaches nobody.
  std::vector<Uid> out;
  if (destination == Uid::broadcast()) {
    out.assign(known.begin(), known.end());
  } else if (destination.is_broadcast()) {
    for (const Uid& uid : known)
      if (uid.manufacturer_id == destination.manufacturer_id) out.push_back(uid);
  } else if (known.count(destination)) {
    out.push_back(destination);
  }
  return out;
}

}  // namespace

Key Key::of(ByteView request) {
  Key key;
  // The source UID and transaction number are not stored, so a replaying controller with its own
  // UID and numbering still finds the recorded answer. Whether the checksum held is stored, which
  // sets a deliberately damaged request apart from a good one. Bytes that do not decode are kept
  // whole as the data.
  if (auto packet = decode_unchecked(request)) {
    key.decoded = true;
    key.destination = packet->destination;
    key.sub_device = packet->sub_device;
    key.pid = packet->pid;
    key.command_class = static_cast<std::uint8_t>(packet->command_class);
    key.data = std::move(packet->parameter_data);
    key.checksum_ok = RdmPacket::decode(request).ok();
  } else {
    key.data.assign(request.begin(), request.end());
  }
  return key;
}

// Makes a recorded reply fit a new request by changing its destination, transaction number and
// checksum, while keeping whatever was wrong with the original. A reply too short to hold those
// fields is returned as it was.
Bytes rewritten(Bytes reply, ByteView recorded_request, ByteView request) {
  if (reply.size() < 3) return reply;
  // The third byte of an RDM packet is its length without the two checksum bytes, so a length of
  // 24 needs 26 bytes.
  const std::size_t length = reply[2];
  if (length < kRewriteMin || request.size() < kRewriteMin ||
      recorded_request.size() < kRewriteMin || reply.size() < length + 2)
    return reply;

  // A view into reply, not a copy: the second sum16(body) below has to see the edited bytes. reply
  // must therefore not be resized before that.
  const ByteView body(reply.data(), length);
  const std::uint16_t carried = static_cast<std::uint16_t>(reply[length] << 8 | reply[length + 1]);
  // How far the carried checksum was from the right one, modulo 65536. It is 0 for a good packet;
  // if 0x0500 was carried where 0x04FE was right, it is 2, and the new checksum will be wrong by 2
  // as well.
  const std::uint16_t off = static_cast<std::uint16_t>(carried - sum16(body));

  // Destination is at bytes 3 to 8 and source at 9 to 14. The new requester's UID is put in only
  // if the reply was addressed to the recorded requester; a reply sent elsewhere keeps its
  // address.
  if (uid_at(reply, 3) == uid_at(recorded_request, 9))
    std::copy_n(request.begin() + 9, Uid::kWireSize, reply.begin() + 3);
  // Shifts by the difference instead of copying the number. With recorded request 7 and new
  // request 42, a reply numbered 7 becomes 42 and a mismatched 8 becomes 43. The cast wraps modulo
  // 256.
  reply[15] = static_cast<std::uint8_t>(reply[15] + request[15] - recorded_request[15]);

  const std::uint16_t checksum = static_cast<std::uint16_t>(sum16(body) + off);
  reply[length] = static_cast<std::uint8_t>(checksum >> 8);
  reply[length + 1] = static_cast<std::uint8_t>(checksum);
  return reply;
}

Replay::Replay(const std::vector<Exchange>& exchanges, std::optional<PortAddress> universe)
    : universe_(universe) {
  for (const Exchange& e : exchanges) {
    switch (e.kind) {
      case Kind::Request:
      case Kind::Patient: {
        // Stays NoReply when the outcome is None or no reply bytes were recorded, so a recorded
        // silence is stored as an answer of its own.
        Answer answer = NoReply{};
        if (e.outcome == Outcome::Error) {
          answer = Failure{e.error.value_or("")};
        } else if (e.outcome != Outcome::None && e.reply) {
          answer =
              Reply{*e.reply, e.request, recorded_time(e.elapsed_us), e.outcome == Outcome::Late};
          if (auto packet = decode_unchecked(*e.reply)) note_device(packet->source);
        }
        answers_[Key::of(e.request)].push(std::move(answer));
        break;
      }
      case Kind::Discovery:
        // Silent branches are not stored: send_discovery works silence out from the devices that
        // are awake.
        if (!e.reply) break;
        if (auto uid = e.discovered()) note_device(*uid);
        branches_[Key::of(e.request)].push(*e.reply);
        break;
      case Kind::Listed: {
        // Created by the first Listed exchange, failed or not. That it exists at all is what tells
        // known_devices that the interface had a list.
        if (!lists_) lists_.emplace();
        if (e.outcome == Outcome::Error) {
          lists_->emplace(std::in_place_type<Failure>, Failure{e.error.value_or("")});
        } else {
          std::vector<Uid> uids = std::move(e.listed()->second);
          for (const Uid& uid : uids) note_device(uid);
          lists_->emplace(std::in_place_type<std::vector<Uid>>, std::move(uids));
        }
        break;
      }
      case Kind::DmxHold:
      case Kind::DmxStop:
        break;
    }
  }
  // Every known device starts unmuted. This has to wait for the loop to end, since any exchange
  // may add a device.
  awake_ = known_;
}

void Replay::note_device(const Uid& uid) {
  // Broadcast addresses stand for groups, and counting one as a device would make discovery report
  // it.
  if (!uid.is_broadcast()) known_.insert(uid);
}

// Updates the mute state, then looks the request up. nullopt means that nothing is known for it,
// which both callers turn into silence.
std::optional<Answer> Replay::answer(ByteView request) {
  const auto packet = decode_unchecked(request);
  const bool discovery_command = packet && packet->command_class == CommandClass::DiscoveryCommand;
  // Done before the lookup, so the state changes whether or not an answer was recorded.
  // discovery_command is true only when packet is set, which makes the dereferences here and
  // further down valid.
  if (discovery_command && (packet->pid == pid::kDiscMute || packet->pid == pid::kDiscUnMute)) {
    for (const Uid& uid : addressed(known_, packet->destination)) {
      if (packet->pid == pid::kDiscMute) {
        awake_.erase(uid);
      } else {
        awake_.insert(uid);
      }
    }
  }

  if (auto found = answers_.find(Key::of(request)); found != answers_.end()) {
    // A copy, so rewriting the reply below leaves the stored answer as recorded for later use.
    Answer answer = found->second.next();
    if (auto* reply = std::get_if<Reply>(&answer))
      reply->reply = rewritten(std::move(reply->reply), reply->request, request);
    return answer;
  }

  // A known device muted without a recorded answer gets a made-up acknowledgement, as a sweep
  // needs one to go on. Broadcast mutes do not match, because known_ holds no broadcast UIDs, and
  // un-mutes stay silent.
  if (discovery_command && packet->pid == pid::kDiscMute && known_.count(packet->destination)) {
    RdmPacket ack;
    ack.destination = packet->source;
    ack.source = packet->destination;
    ack.transaction_number = packet->transaction_number;
    ack.port_id_or_response_type = static_cast<std::uint8_t>(ResponseType::Ack);
    ack.message_count = 0;
    ack.sub_device = 0;
    ack.command_class = CommandClass::DiscoveryCommandResponse;
    ack.pid = pid::kDiscMute;
    // The two-byte control field of a mute response, with no flag set.
    ack.parameter_data = {0x00, 0x00};
    return Reply{*ack.encode(), {}, Duration::zero(), false};
  }
  return std::nullopt;
}

Result<MaybeReply, TransportError> Replay::send_request(ByteView request) {
  // Cleared first so that silence or a failure leaves no time from an earlier request behind.
  last_request_.reset();
  auto answer = this->answer(request);
  if (!answer) return MaybeReply{};
  if (auto* failed = std::get_if<Failure>(&*answer)) return failure(failed->sentence);
  auto* reply = std::get_if<Reply>(&*answer);
  // A plain request waits only the usual window, so a late reply counts as silence to it.
  if (!reply || reply->late) return MaybeReply{};
  last_request_ = reply->time;
  return MaybeReply{std::move(reply->reply)};
}

Result<PatientReply, TransportError> Replay::send_request_patiently(ByteView request,
                                                                    Duration patience) {
  last_request_.reset();
  auto answer = this->answer(request);
  if (!answer) return PatientReply::none();
  if (auto* failed = std::get_if<Failure>(&*answer)) return failure(failed->sentence);
  auto* reply = std::get_if<Reply>(&*answer);
  if (!reply) return PatientReply::none();
  // With a patience of 100 ms, a late reply recorded at 200 ms is given and one at 300 ms is not.
  // Replies recorded as on time are not checked against the patience.
  if (reply->late && reply->time > std::max(patience, kLateAllowance)) return PatientReply::none();
  last_request_ = reply->time;
  return reply->late ? PatientReply::late(std::move(reply->reply))
                     : PatientReply::on_time(std::move(reply->reply));
}

Result<MaybeReply, TransportError> Replay::send_discovery(ByteView request) {
  const auto packet = decode_unchecked(request);
  // The 12 bytes are the lower and upper bounds of the branch, six each, which the two uid_at
  // calls below read.
  if (!packet || packet->pid != pid::kDiscUniqueBranch || packet->parameter_data.size() != 12)
    return MaybeReply{};
  const ByteView bounds(packet->parameter_data);
  const Uid lower = uid_at(bounds, 0);
  const Uid upper = uid_at(bounds, 6);
  // Needed before the range below: with the bounds reversed, the first iterator could lie after
  // the second.
  if (lower > upper) return MaybeReply{};

  // Both bounds are inclusive. Muted devices are not in awake_, so a branch whose devices are all
  // muted is silent even if the log holds a reply for it.
  std::vector<Uid> candidates(awake_.lower_bound(lower), awake_.upper_bound(upper));
  if (candidates.empty()) return MaybeReply{};

  if (auto found = branches_.find(Key::of(request)); found != branches_.end()) {
    const Bytes& recorded = found->second.next();
    const auto named = decode_discovery_response(recorded);
    // The recorded bytes are used if they name no device, as in a collision, or name one that is
    // in range and awake. If the named device has been muted since, the reply is built from the
    // candidates instead.
    if (!named || (*named >= lower && *named <= upper && awake_.count(*named)))
      return MaybeReply{recorded};
  }

  Bytes made(24, 0x00);
  for (const Uid& uid : candidates) {
    const auto reply = encode_discovery_response(uid);
    for (std::size_t i = 0; i < made.size(); ++i) made[i] |= reply[i];
  }
  return MaybeReply{std::move(made)};
}

Status<TransportError> Replay::send_dmx(const DmxFrame& frame) {
  held_ = frame;
  return Unit{};
}

Result<std::optional<std::vector<Uid>>, TransportError> Replay::known_devices(
    bool rebuild, const StopCheck& stop) {
  (void)rebuild;
  (void)stop;
  // An empty optional reports an interface that keeps no list, unlike an empty vector, which is a
  // list with no devices. The rebuild flag makes no difference to what is returned.
  if (!lists_) return std::optional<std::vector<Uid>>{};
  const ListItem& item = lists_->next();
  if (const auto* failed = std::get_if<Failure>(&item)) return failure(failed->sentence);
  return std::optional<std::vector<Uid>>{std::get<std::vector<Uid>>(item)};
}

std::string LineError::message() const {
  std::string out = "line " + std::to_string(line) + ": " + error.sentence();
  // The column is added only when the error has a position and its column is above 0.
  if (error.position() && error.position()->column > 0)
    out += " at column " + std::to_string(error.position()->column);
  return out;
}

ReadLog read_log(std::string_view text, std::size_t first_line) {
  ReadLog log;
  std::size_t number = first_line;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline: end is then npos and the rest of the text is consumed,
    // which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Drops the carriage return of CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") != std::string_view::npos) {
      auto exchange = json::read<Exchange>(line);
      if (exchange) {
        log.exchanges.push_back(std::move(*exchange));
      } else {
        log.errors.push_back({number, std::move(exchange).error()});
      }
    }
    ++number;
  }
  return log;
}

}  // namespace veltrix::rdm::wire::replay
