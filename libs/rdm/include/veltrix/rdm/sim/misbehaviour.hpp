#pragma once
// Misbehaviour: the conformance rules a simulated unit breaks, named by the
// rule ids of the bench's RDM behaviour check. A new unit breaks none.
//
//   auto set = Misbehaviour{}.break_rule("mute-mutes");   // Result
//   if (set && set->breaks(Rule::MuteMutes)) ...

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "veltrix/core/result.hpp"

namespace veltrix::rdm::sim {

// The nine rules, in the order in which error texts list them.
enum class Rule : std::uint8_t {
  ChecksumDiscarded,    // answers a request with a wrong checksum (applied by the line)
  TransactionEchoed,    // replies carry the request's transaction number plus one
  FormatErrorOnBadPdl,  // answers GET DEVICE_INFO that carries data instead of NACKing it
  AllCallGetRefused,    // answers a GET to sub-device 0xFFFF as the root would
  AckTimerHonoured,     // answers every GET with ACK_TIMER and never delivers
  BranchOutsideRange,   // answers every DISC_UNIQUE_BRANCH (applied by the line)
  MuteMutes,            // acknowledges DISC_MUTE but stays unmuted
  IdentifyStored,       // acknowledges SET IDENTIFY_DEVICE without storing it
  TextPrintableAscii,   // personality descriptions gain the bytes 0xB0 0xB0
};

inline constexpr std::size_t kRuleCount = 9;

// The rule ids, indexed by Rule.
inline constexpr std::array<std::string_view, kRuleCount> kRuleNames = {
    "checksum-discarded",   "transaction-echoed", "format-error-on-bad-pdl",
    "all-call-get-refused", "ack-timer-honoured", "branch-outside-range",
    "mute-mutes",           "identify-stored",    "text-printable-ascii",
};

class Misbehaviour {
 public:
  // The set with the named rule added. The name must equal a rule id exactly;
  // otherwise the error text "unknown rule "{name}" (expected one of: ...)".
  Result<Misbehaviour, std::string> break_rule(std::string_view name) const;

  // The set with `rule` added.
  Misbehaviour with(Rule rule) const {
    Misbehaviour m = *this;
    m.bits_ |= bit(rule);
    return m;
  }
  bool breaks(Rule rule) const { return (bits_ & bit(rule)) != 0; }
  bool none() const { return bits_ == 0; }

  friend bool operator==(const Misbehaviour&, const Misbehaviour&) = default;

 private:
  static std::uint16_t bit(Rule rule) {
    return static_cast<std::uint16_t>(1u << static_cast<unsigned>(rule));
  }
  std::uint16_t bits_ = 0;
};

}  // namespace veltrix::rdm::sim
