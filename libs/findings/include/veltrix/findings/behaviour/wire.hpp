#pragma once
// The behaviour check's own requests, put straight on the controller's
// transport (never through its request engine): each takes the controller's
// next transaction number, ends an expired DMX hold first, and is judged by
// what comes back alone, never matched with the request.

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/core/result.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/nack_reason.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/rdm_error.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::findings::behaviour {

// What came back for one request of a rule.
struct RuleReply {
  enum class Kind : std::uint8_t {
    Silent,          // nothing came back
    Acknowledged,    // response type ACK
    Refused,         // NACK_REASON with a reason that reads
    Other,           // any other answer
    StillDeferring,  // four deferrals in a row
    Unreadable,      // the bytes did not decode
  };
  Kind kind = Kind::Silent;
  std::optional<rdm::NackReason> reason;  // Refused
  std::string error;                      // Unreadable: the decoder's sentence

  friend bool operator==(const RuleReply&, const RuleReply&) = default;
};

// Sends `request` (complete but for its transaction number) straight on the
// transport, following deferrals for up to four attempts, each with a fresh
// transaction number. The reply is never matched with the request. Fails
// only when the transport fails or the request cannot be encoded.
Result<RuleReply, rdm::RdmError> reply_to(rdm::Controller& controller, rdm::RdmPacket request);

// DISC_MUTE (`mute`) or DISC_UN_MUTE to the unit: whether it acknowledged.
Result<bool, rdm::RdmError> mute(rdm::Controller& controller, const rdm::Uid& unit, bool mute);

// One DISC_UNIQUE_BRANCH from `lower` to `upper`: whether anything at all
// came back (a collision included).
Result<bool, rdm::RdmError> spoke(rdm::Controller& controller, const rdm::Uid& lower,
                                  const rdm::Uid& upper);

}  // namespace veltrix::findings::behaviour
