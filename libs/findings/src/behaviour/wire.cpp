/*
 * Sends the behaviour check's own requests and sorts what comes back. Requests pass through
 * send_bytes, which first ends an expired DMX hold and then hands the encoded bytes to the
 * transport. On top of it, reply_to resends while the unit defers, mute looks for a plain
 * acknowledgement, and spoke only asks whether something was heard. Transaction numbers come from
 * the controller and are stored back, so these requests share one sequence with its other traffic.
 */
#include "veltrix/findings/behaviour/wire.hpp"

#include <algorithm>
#include <chrono>

#include "line.hpp"
#include "veltrix/rdm/discovery_message.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::findings::behaviour {
namespace {

using rdm::CommandClass;
using rdm::RdmError;
using rdm::ResponseType;

// Counts the first send too. With each wait capped at 500 ms, a unit that keeps deferring costs at
// most 2 seconds of sleep.
constexpr int kAttempts = 4;

}  // namespace

std::uint8_t take_transaction_number(rdm::Controller& controller) {
  // The cast makes the number wrap, so 255 is followed by 0.
  const auto tn = static_cast<std::uint8_t>(controller.transaction_number() + 1);
  controller.set_transaction_number(tn);
  return tn;
}

void end_expired_hold(rdm::Controller& controller) {
  const auto& until = controller.hold_until();
  if (until && controller.clock().now() >= *until) {
    // The end time is cleared before DMX is stopped, so later calls see no hold and do not stop it
    // again.
    controller.set_hold_until(std::nullopt);
    controller.transport().stop_dmx();
  }
}

rdm::RdmPacket request_to(const rdm::Controller& controller, const rdm::Uid& unit,
                          std::uint16_t sub_device, std::uint16_t pid, rdm::Bytes data) {
  rdm::RdmPacket p;
  p.destination = unit;
  p.source = controller.uid();
  p.port_id_or_response_type = controller.port_id();
  p.message_count = 0;
  p.sub_device = sub_device;
  p.command_class = CommandClass::GetCommand;
  p.pid = pid;
  p.parameter_data = std::move(data);
  return p;
}

// Transport failures become errors, but silence is a normal result with no value, so callers must
// test both levels.
Result<rdm::MaybeReply, RdmError> send_bytes(rdm::Controller& controller, rdm::ByteView bytes,
                                             bool discovery) {
  end_expired_hold(controller);
  auto sent = discovery ? controller.transport().send_discovery(bytes)
                        : controller.transport().send_request(bytes);
  if (!sent) return RdmError::transport(std::move(sent).error());
  rdm::MaybeReply reply = std::move(sent).value();
  if (reply && reply->empty()) reply.reset();
  return reply;
}

// Writes the new number into the caller's packet, so sending the same packet again gives it a
// fresh number each time.
Result<rdm::MaybeReply, RdmError> send_packet(rdm::Controller& controller,
                                              rdm::RdmPacket& request) {
  request.transaction_number = take_transaction_number(controller);
  auto encoded = request.encode();
  if (!encoded) return RdmError::malformed(std::move(encoded).error());
  return send_bytes(controller, *encoded, false);
}

std::optional<rdm::Duration> deferral(const rdm::RdmPacket& reply) {
  // The response type shares its field with the port ID of a request, so it means something only
  // once the command class is known to be a response.
  if (!rdm::is_response(reply.command_class)) return std::nullopt;
  const auto type = reply.response_type();
  if (type != ResponseType::AckTimer && type != ResponseType::AckTimerHiRes) return std::nullopt;
  std::uint32_t estimate = 0;
  if (reply.parameter_data.size() == 2)
    estimate = (std::uint32_t{reply.parameter_data[0]} << 8) | reply.parameter_data[1];
  // Data bytes 0x00 0x05 give 5, which is 500 ms for ACK_TIMER and 5 ms for the high-resolution
  // form. The largest value, 65535 tenths, is 6553500 ms and fits in 32 bits.
  const std::uint32_t ms = type == ResponseType::AckTimer ? estimate * 100 : estimate;
  return std::chrono::milliseconds(ms);
}

void wait_out(rdm::Controller& controller, rdm::Duration estimate) {
  const rdm::Duration wait = std::min<rdm::Duration>(estimate, kLongestWait);
  // A zero estimate means no sleep, so the next attempt follows at once.
  if (wait > rdm::Duration::zero()) controller.clock().sleep(wait);
}

// Takes the packet by value because each attempt rewrites its transaction number. Only failures to
// encode or send are returned as errors; silence and unreadable bytes are kinds of reply for the
// rule to judge.
Result<RuleReply, RdmError> reply_to(rdm::Controller& controller, rdm::RdmPacket request) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    auto sent = send_packet(controller, request);
    if (!sent) return std::move(sent).error();
    if (!*sent) return RuleReply{RuleReply::Kind::Silent, std::nullopt, {}};
    auto decoded = rdm::RdmPacket::decode(**sent);
    if (!decoded)
      return RuleReply{RuleReply::Kind::Unreadable, std::nullopt, decoded.error().message()};
    const rdm::RdmPacket& reply = *decoded;
    if (!rdm::is_response(reply.command_class)) return RuleReply{RuleReply::Kind::Other, {}, {}};
    // Tests whether there is a deferral, not how long it is, so an estimate of zero still leads to
    // another attempt.
    if (const auto wait = deferral(reply)) {
      wait_out(controller, *wait);
      continue;
    }
    switch (reply.response_type()) {
      case ResponseType::Ack:
        return RuleReply{RuleReply::Kind::Acknowledged, std::nullopt, {}};
      case ResponseType::NackReason:
        // A NACK without a readable reason is not counted as a refusal but as Other.
        if (const auto reason = reply.nack_reason())
          return RuleReply{RuleReply::Kind::Refused, reason, {}};
        return RuleReply{RuleReply::Kind::Other, std::nullopt, {}};
      default:
        return RuleReply{RuleReply::Kind::Other, std::nullopt, {}};
    }
  }
  return RuleReply{RuleReply::Kind::StillDeferring, std::nullopt, {}};
}

// True only for a decoded response of type ACK. Silence, bytes that do not decode and other
// responses all give false, and nothing is sent again.
Result<bool, RdmError> mute(rdm::Controller& controller, const rdm::Uid& unit, bool mute) {
  const std::uint8_t tn = take_transaction_number(controller);
  const rdm::RdmPacket request = mute ? rdm::mute_request(controller.uid(), tn, unit)
                                      : rdm::un_mute_request(controller.uid(), tn, unit);
  auto encoded = request.encode();
  if (!encoded) return RdmError::malformed(std::move(encoded).error());
  auto sent = send_bytes(controller, *encoded, false);
  if (!sent) return std::move(sent).error();
  if (!*sent) return false;
  const auto reply = rdm::RdmPacket::decode(**sent);
  return reply && rdm::is_response(reply->command_class) &&
         reply->response_type() == ResponseType::Ack;
}

Result<bool, RdmError> spoke(rdm::Controller& controller, const rdm::Uid& lower,
                             const rdm::Uid& upper) {
  const rdm::RdmPacket request = rdm::unique_branch_request(
      controller.uid(), take_transaction_number(controller), lower, upper);
  auto encoded = request.encode();
  if (!encoded) return RdmError::malformed(std::move(encoded).error());
  auto sent = send_bytes(controller, *encoded, true);
  if (!sent) return std::move(sent).error();
  // The bytes are not decoded: several responders may answer a branch request at once and collide,
  // and even a garbled reply shows that something in the range spoke.
  return sent->has_value();
}

}  // namespace veltrix::findings::behaviour
