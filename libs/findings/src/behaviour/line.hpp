#pragma once
// How the behaviour check puts its own requests on the line: straight on the
// controller's transport, each with the controller's next transaction number,
// after ending an expired DMX hold; no retry, no reply matching.

#include <chrono>
#include <cstdint>
#include <optional>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/rdm_error.hpp"

namespace veltrix::findings::behaviour {

// The longest the check sleeps for one deferral.
inline constexpr rdm::Duration kLongestWait = std::chrono::milliseconds(500);

// The controller's transaction number plus one, stored back.
std::uint8_t take_transaction_number(rdm::Controller& controller);
// Ends the controller's DMX hold when its end time has come (the stop's own
// result is the transport's business).
void end_expired_hold(rdm::Controller& controller);
// A GET from the controller to `unit` (transaction number left 0).
rdm::RdmPacket request_to(const rdm::Controller& controller, const rdm::Uid& unit,
                          std::uint16_t sub_device, std::uint16_t pid, rdm::Bytes data = {});
// Sends encoded bytes with send_request or send_discovery; an empty reply is
// no reply.
Result<rdm::MaybeReply, rdm::RdmError> send_bytes(rdm::Controller& controller, rdm::ByteView bytes,
                                                  bool discovery);
// Gives `request` the next transaction number, encodes and sends it.
Result<rdm::MaybeReply, rdm::RdmError> send_packet(rdm::Controller& controller,
                                                   rdm::RdmPacket& request);
// The estimate of an ACK_TIMER (tenths) or ACK_TIMER_HI_RES (ms) response, 0
// when its data is not two bytes; nothing for any other message.
std::optional<rdm::Duration> deferral(const rdm::RdmPacket& reply);
// Sleeps on the controller's clock for the estimate, at most kLongestWait.
void wait_out(rdm::Controller& controller, rdm::Duration estimate);

}  // namespace veltrix::findings::behaviour
