/*
 * Sends RDM requests over the transport and turns what comes back into a packet or an RdmError.
 * request_matching refuses broadcasts and consults the reply memo, then exchange sends, waits and
 * sends again until an answer is final. The deadline and the cancel flags are looked at before
 * each of these messages and, for the flags, during deferral waits. A DMX hold that has run out is
 * ended on the same path, so hold_until_ is shared by nearly all of these methods. One caller at a
 * time is assumed, as there is no locking.
 */
#include "veltrix/rdm/controller.hpp"

#include <algorithm>
#include <random>

namespace veltrix::rdm {

namespace {

// Longest single sleep of wait_deferral while cancel flags exist, and so roughly the longest a
// cancel goes unnoticed there.
constexpr Duration kCancelSlice = std::chrono::milliseconds(50);

// The estimate an ACK_TIMER reply carries: its two bytes of data in tenths of
// a second (milliseconds for ACK_TIMER_HI_RES), 0 when it does not carry two.
std::uint32_t deferral_estimate_ms(const RdmPacket& reply) {
  if (reply.parameter_data.size() != 2) return 0;
  // High byte first: data 00 0F is 15, giving 1500 ms for ACK_TIMER and 15 ms for the
  // high-resolution form. The largest value, 65535 * 100, still fits 32 bits.
  const std::uint32_t ticks =
      (std::uint32_t{reply.parameter_data[0]} << 8) | reply.parameter_data[1];
  return reply.response_type() == ResponseType::AckTimerHiRes ? ticks : ticks * 100;
}

}  // namespace

std::uint8_t first_transaction_number() {
  // Any uniform random byte serves; random_device may be unavailable on odd
  // platforms, in which case the time's low bits are random enough.
  try {
    std::random_device device;
    return static_cast<std::uint8_t>(device());
  } catch (...) {
    auto ns = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<std::uint8_t>(std::hash<long long>{}(static_cast<long long>(ns)));
  }
}

Controller::Controller(std::unique_ptr<RdmTransport> transport, const Uid& uid,
                       std::unique_ptr<Clock> clock)
    : transport_(std::move(transport)),
      clock_(clock ? std::move(clock) : std::make_unique<SystemClock>()),
      uid_(uid),
      transaction_number_(first_transaction_number()) {}

// Succeeds without touching the line when there is no hold or it still has time left; otherwise
// the result is that of stop_dmx, which may send a message.
Status<RdmError> Controller::stop_expired_hold() {
  if (hold_until_ && clock_->now() >= *hold_until_) return stop_dmx();
  return Unit{};
}

void Controller::wait_deferral(Duration wait) {
  if (cancel_flags_.empty()) {
    if (wait > Duration::zero()) clock_->sleep(wait);
    return;
  }
  const Instant start = clock_->now();
  // Compared by subtraction because start + wait could overflow for a very long wait; such a wait
  // ends at Instant::max() instead.
  const Instant end = wait >= Instant::max() - start ? Instant::max() : start + wait;
  for (;;) {
    // Returns without an error: the caller goes round its loop, where refusal() sees the same flag
    // and reports the cancel.
    if (any_set(cancel_flags_)) return;
    const Instant now = clock_->now();
    if (now >= end) return;
    // A wait of 120 ms sleeps about 50, 50 and 20 ms, with the flags read between the slices.
    clock_->sleep(std::min(end - now, kCancelSlice));
  }
}

// Gives the error that forbids sending now, or nullopt. The deadline is tested first, so a call
// both late and cancelled reports out of time. Since no request will follow, an expired hold is
// ended here, and a failure to do so is returned in place of the refusal, in which case
// out_of_time_ stays unset.
std::optional<RdmError> Controller::refusal(const Uid& destination, std::uint16_t pid) {
  if (deadline_ && clock_->now() >= *deadline_) {
    if (auto stopped = stop_expired_hold(); !stopped) return std::move(stopped).error();
    out_of_time_ = true;
    return RdmError::out_of_time(destination, pid);
  }
  if (any_set(cancel_flags_)) {
    if (auto stopped = stop_expired_hold(); !stopped) return std::move(stopped).error();
    return RdmError::cancelled(destination, pid);
  }
  return std::nullopt;
}

Result<RdmPacket, RdmError> Controller::request_matching(CommandClass command_class,
                                                         const Uid& destination,
                                                         std::uint16_t sub_device,
                                                         std::uint16_t pid, ByteView param_data,
                                                         bool any_pid) {
  if (destination.is_broadcast()) return RdmError::broadcast(destination, pid);
  // A SET may change what earlier GETs returned, so the memo is emptied before sending, even if
  // the SET then fails.
  if (reply_memo_ && command_class == CommandClass::SetCommand) reply_memo_->clear();
  ReplyMemo* const memo = reply_memo_ && command_class == CommandClass::GetCommand &&
                                  ReplyMemo::keeps(pid)
                              ? reply_memo_
                              : nullptr;
  if (memo) {
    // A kept answer never reaches exchange(), so the deadline and cancel check has to be made here
    // too.
    if (auto refused = refusal(destination, pid)) return std::move(*refused);
    if (const ReplyMemo::Answer* kept = memo->find(destination, sub_device, pid, param_data)) {
      // Nothing is sent, but an expired hold ends here as it would before a message.
      if (hold_until_ && clock_->now() >= *hold_until_) {
        hold_until_.reset();
        transport_->stop_dmx();
      }
      memo->count_reuse();
      return *kept;
    }
  }
  auto answer = exchange(command_class, destination, sub_device, pid, param_data, any_pid);
  // An answer for another PID (any_pid) does not answer this GET asked again.
  if (memo && (!answer || answer->pid == pid)) {
    // Failures are handed to the memo as well, not just good answers.
    memo->keep(destination, sub_device, pid, param_data, answer);
  }
  return answer;
}

// Each round of the loop sends one message with a fresh transaction number. Only a deferral or an
// overflow part goes round again; everything else returns. Both counters run over the whole call,
// so alternating the two kinds of reply does not reset either limit.
Result<RdmPacket, RdmError> Controller::exchange(CommandClass command_class,
                                                 const Uid& destination, std::uint16_t sub_device,
                                                 std::uint16_t pid, ByteView param_data,
                                                 bool any_pid) {
  const CommandClass expected_class = command_class == CommandClass::SetCommand
                                          ? CommandClass::SetCommandResponse
                                          : CommandClass::GetCommandResponse;
  Bytes overflow;
  std::size_t overflow_parts = 0;
  std::size_t deferrals = 0;

  for (;;) {
    // Refused before sending: out of time, or cancelled.
    if (auto refused = refusal(destination, pid)) return std::move(*refused);

    RdmPacket request;
    request.destination = destination;
    request.source = uid_;
    request.transaction_number = next_transaction_number();
    request.port_id_or_response_type = port_id_;
    request.message_count = 0;
    request.sub_device = sub_device;
    request.command_class = command_class;
    request.pid = pid;
    request.parameter_data.assign(param_data.begin(), param_data.end());
    auto encoded = request.encode();
    if (!encoded) return RdmError::malformed(std::move(encoded).error());

    // The transport is stopped directly, without the un-mute broadcast of Controller::stop_dmx,
    // since the request itself goes out next.
    if (hold_until_ && clock_->now() >= *hold_until_) {
      hold_until_.reset();
      transport_->stop_dmx();
    }

    // Cleared first so that a failed send does not leave the time of an earlier message behind.
    last_round_trip_.reset();
    const Instant start = clock_->now();
    MaybeReply reply;
    if (!patience_) {
      auto sent = transport_->send_request(*encoded);
      if (!sent) return RdmError::transport(std::move(sent).error());
      reply = std::move(*sent);
    } else {
      auto sent = transport_->send_request_patiently(*encoded, *patience_);
      if (!sent) return RdmError::transport(std::move(sent).error());
      // Set by one late reply and not cleared by later prompt ones in this loop.
      if (sent->outcome == PatientReply::Outcome::Late) answered_late_ = true;
      if (sent->outcome != PatientReply::Outcome::None) reply = std::move(sent->reply);
    }

    // The transport's own measurement is preferred; the clock around the call is the fallback and
    // is kept from going below zero.
    if (auto measured = transport_->last_round_trip()) {
      last_round_trip_ = *measured;
    } else {
      last_round_trip_ = std::max(Duration::zero(), clock_->now() - start);
    }

    if (!reply) return RdmError::no_response(destination, pid);
    auto decoded = RdmPacket::decode(*reply);
    if (!decoded) return RdmError::malformed(std::move(decoded).error());
    RdmPacket& answer = *decoded;

    // The reply must come from the unit asked, be meant for this controller and carry this round's
    // transaction number, so a stray answer to an earlier round is not taken for this one.
    if (answer.source != destination) return RdmError::mismatch(destination, pid, "source UID");
    if (answer.destination != uid_) return RdmError::mismatch(destination, pid, "destination UID");
    if (answer.transaction_number != request.transaction_number)
      return RdmError::mismatch(destination, pid, "transaction number");
    if (answer.command_class != expected_class)
      return RdmError::mismatch(destination, pid, "command class");
    if (!any_pid && answer.pid != pid) return RdmError::mismatch(destination, pid, "PID");

    // Updated by deferrals, NACKs and overflow parts too, but not by a reply that failed the
    // checks above.
    message_count_ = answer.message_count;

    switch (answer.response_type()) {
      case ResponseType::Ack:
        // The final ACK carries the last piece: parts of 231 and 231 bytes followed by an ACK with
        // 10 give 472 bytes in order.
        if (!overflow.empty()) {
          overflow.insert(overflow.end(), answer.parameter_data.begin(),
                          answer.parameter_data.end());
          answer.parameter_data = std::move(overflow);
        }
        return std::move(answer);

      case ResponseType::AckTimer:
      case ResponseType::AckTimerHiRes: {
        const std::uint32_t estimate_ms = deferral_estimate_ms(answer);
        // Counted before comparing: with a limit of 3, three deferrals are waited out and the
        // fourth fails.
        if (++deferrals > max_ack_timers)
          return RdmError::kept_deferring(destination, pid, max_ack_timers, estimate_ms);
        Duration wait =
            std::min<Duration>(std::chrono::milliseconds(estimate_ms), max_ack_timer_wait);
        // With 1200 ms left, an estimate of 5000 ms is cut to at most 1200, after which refusal()
        // ends the call as out of time.
        if (deadline_) {
          const Duration left = std::max(Duration::zero(), *deadline_ - clock_->now());
          wait = std::min(wait, left);
        }
        wait_deferral(wait);
        continue;
      }

      case ResponseType::NackReason:
        // A NACK whose reason cannot be read is still reported as a NACK, with 0xFFFF in its
        // place.
        return RdmError::nack(destination, pid, answer.nack_reason().value_or(NackReason(0xFFFF)));

      case ResponseType::AckOverflow:
        if (++overflow_parts > max_overflow_parts)
          return RdmError::too_many_overflow_parts(destination, pid, max_overflow_parts);
        // Kept until the closing ACK; the next round sends the same request again to fetch the
        // following part.
        overflow.insert(overflow.end(), answer.parameter_data.begin(), answer.parameter_data.end());
        continue;

      default:
        return RdmError::mismatch(destination, pid, "response type");
    }
  }
}

Result<Bytes, RdmError> Controller::get_sub(const Uid& destination, std::uint16_t sub_device,
                                            std::uint16_t pid, ByteView param_data) {
  auto reply =
      request_matching(CommandClass::GetCommand, destination, sub_device, pid, param_data, false);
  if (!reply) return std::move(reply).error();
  return std::move(reply->parameter_data);
}

Status<RdmError> Controller::stop_dmx() {
  // Cleared before anything can fail, so a failed stop is not tried again by the next expiry
  // check.
  hold_until_.reset();
  // Asked before the stop, because stopping makes the transport forget the frame.
  const bool held = transport_->held_dmx().has_value();
  transport_->stop_dmx();
  if (!held || transport_->stop_ends_output()) return Unit{};

  // The stop left the line without signal rather than at zero: one
  // broadcast DISC_UN_MUTE follows (it also un-mutes every responder).
  const RdmPacket unmute = un_mute_request(uid_, next_transaction_number(), Uid::broadcast());
  auto encoded = unmute.encode();
  if (!encoded) return RdmError::malformed(std::move(encoded).error());  // no data: cannot happen
  // Only a transport failure counts; a broadcast expects no reply, so whatever came back is not
  // looked at.
  auto sent = transport_->send_request(*encoded);
  if (!sent) return RdmError::transport(std::move(sent).error());
  return Unit{};
}

}  // namespace veltrix::rdm
