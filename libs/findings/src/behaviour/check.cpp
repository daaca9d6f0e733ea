/*
 * Runs a fixed sequence of RDM behaviour rules against one unit and collects the results in a
 * report. A rule sends requests through the controller and turns what comes back into a passed,
 * failed or skipped verdict with a message, which is then rendered in the locale and counted. An
 * error from a rule ends the run without a report, while a silent unit or an unreadable reply
 * still becomes a verdict. The rules share the controller and run in order, and the mute rules
 * change the unit's discovery state as they go.
 */
#include "veltrix/findings/behaviour/check.hpp"

#include <chrono>

#include "line.hpp"
#include "veltrix/findings/behaviour/identify_stored.hpp"
#include "veltrix/findings/behaviour/text_printable_ascii.hpp"
#include "veltrix/findings/behaviour/wire.hpp"
#include "veltrix/rdm/manufacturers.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/wire/exchange.hpp"

namespace veltrix::findings::behaviour {
namespace {

using rdm::RdmError;
using rdm::RdmPacket;
using text::Message;
using Kind = RuleReply::Kind;

constexpr std::uint16_t kAllSubDevices = 0xFFFF;

// The result of one rule.
struct Verdict {
  Outcome outcome;
  Message detail;
};

Verdict passed(const char* id) {
  return {Outcome::Passed, Message(id)};
}
Verdict failed(const char* id) {
  return {Outcome::Failed, Message(id)};
}
Verdict skipped(const char* id) {
  return {Outcome::Skipped, Message(id)};
}
Verdict unreadable(const std::string& error) {
  return {Outcome::Skipped, Message("behaviour-reply-unreadable").arg("error", error)};
}
Verdict still_deferring() {
  return {Outcome::Skipped, Message("behaviour-still-deferring").arg("waits", 3.0)};
}

// Rule 1: a GET DEVICE_INFO whose checksum's low byte is complemented.
Result<Verdict, RdmError> checksum_discarded(rdm::Controller& c, const rdm::Uid& unit) {
  RdmPacket request = request_to(c, unit, 0, rdm::pid::kDeviceInfo);
  // Set by hand because the packet is encoded here and leaves as raw bytes through send_bytes.
  request.transaction_number = take_transaction_number(c);
  auto encoded = request.encode();
  if (!encoded) return RdmError::malformed(std::move(encoded).error());
  // Complementing always changes the byte, for example 0x3C to 0xC3, so the checksum is certain to
  // be wrong while the rest of the request stays intact. A unit that discards it stays silent,
  // hence any reply is the failure.
  encoded->back() = static_cast<std::uint8_t>(~encoded->back());
  auto reply = send_bytes(c, *encoded, false);
  if (!reply) return std::move(reply).error();
  return *reply ? failed("behaviour-checksum-fail") : passed("behaviour-checksum-pass");
}

// Rule 2: a plain GET DEVICE_INFO, once; the model ID is kept from a matching ACK.
Result<Verdict, RdmError> transaction_echoed(rdm::Controller& c, const rdm::Uid& unit,
                                             std::optional<std::uint16_t>& model_id) {
  RdmPacket request = request_to(c, unit, 0, rdm::pid::kDeviceInfo);
  auto reply = send_packet(c, request);
  if (!reply) return std::move(reply).error();
  if (!*reply) return skipped("behaviour-transaction-silent");
  const auto decoded = RdmPacket::decode(**reply);
  if (!decoded) return unreadable(decoded.error().message());
  const RdmPacket& r = *decoded;
  // A mismatch returns before the model ID is read, so an answer with another transaction number
  // cannot supply it.
  if (r.transaction_number != request.transaction_number)
    return Verdict{Outcome::Failed, Message("behaviour-transaction-fail")
                                        .arg("sent", static_cast<double>(request.transaction_number))
                                        .arg("got", static_cast<double>(r.transaction_number))};
  // The model ID is the big-endian pair at offsets 2 and 3, so 0x12 0x34 becomes 0x1234; the size
  // test must come first. A reply that fails this condition still passes the rule and leaves
  // model_id unchanged.
  if (rdm::is_response(r.command_class) && r.response_type() == rdm::ResponseType::Ack &&
      r.pid == rdm::pid::kDeviceInfo && r.parameter_data.size() >= 4)
    model_id = static_cast<std::uint16_t>((r.parameter_data[2] << 8) | r.parameter_data[3]);
  return passed("behaviour-transaction-pass");
}

// Rules 3 and 4: a request the unit must refuse, judged by its RuleReply.
Result<Verdict, RdmError> refused(rdm::Controller& c, RdmPacket request, rdm::NackReason wanted,
                                  const char* pass, const char* other_nack, const char* fail,
                                  const char* silent) {
  auto reply = reply_to(c, std::move(request));
  if (!reply) return std::move(reply).error();
  switch (reply->kind) {
    // Silence is a failure here, whereas the transaction and timer rules skip on it, because this
    // rule asks for an explicit refusal.
    case Kind::Silent:
      return failed(silent);
    case Kind::Acknowledged:
    case Kind::Other:
      return failed(fail);
    case Kind::Refused:
      // A NACK with any reason passes, since the unit did refuse; a reason other than the wanted
      // one only changes the message and is named in it.
      if (*reply->reason == wanted) return passed(pass);
      return Verdict{Outcome::Passed,
                     Message(other_nack).arg("reason", reply->reason->to_string())};
    case Kind::StillDeferring:
      return still_deferring();
    case Kind::Unreadable:
      break;
  }
  return unreadable(reply->error);
}

// Rule 5: up to four plain GETs; a deferral must end in an answer.
Result<Verdict, RdmError> ack_timer_honoured(rdm::Controller& c, const rdm::Uid& unit) {
  constexpr int kRequests = 4;
  for (int i = 0; i < kRequests; ++i) {
    RdmPacket request = request_to(c, unit, 0, rdm::pid::kDeviceInfo);
    auto reply = send_packet(c, request);
    if (!reply) return std::move(reply).error();
    if (!*reply) return skipped("behaviour-timer-silent");
    const auto decoded = RdmPacket::decode(**reply);
    if (!decoded) return unreadable(decoded.error().message());
    if (const auto wait = deferral(*decoded)) {
      // Three deferrals are waited out, at i of 0 to 2; a fourth fails the rule without another
      // wait. An answer at i = 2 passes with waits = 2.
      if (i == kRequests - 1) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(*wait).count();
        return Verdict{Outcome::Failed, Message("behaviour-timer-fail")
                                            .arg("waits", double(kRequests - 1))
                                            .arg("estimate_ms", static_cast<double>(ms))};
      }
      wait_out(c, *wait);
      continue;
    }
    // An answer to the first request shows nothing about deferral, so the rule is skipped, not
    // passed.
    if (i == 0) return skipped("behaviour-timer-none");
    return Verdict{Outcome::Passed, Message("behaviour-timer-pass").arg("waits", double(i))};
  }
  return skipped("behaviour-timer-none");  // not reached: the last request returns above
}

// A range of UIDs that does not contain `unit`.
std::pair<rdm::Uid, rdm::Uid> range_without(const rdm::Uid& unit) {
  // A unit with another manufacturer ID cannot lie inside the 0xFFFF range, which stops one short
  // of the broadcast UID. For 0xFFFF itself the range ends just below the unit; the subtraction
  // cannot wrap because such a UID is at least 0xFFFF00000000.
  if (unit.manufacturer_id != 0xFFFF) return {rdm::Uid{0xFFFF, 0}, rdm::Uid{0xFFFF, 0xFFFFFFFE}};
  return {rdm::Uid{0, 0}, rdm::Uid::from_u48(unit.to_u48() - 1)};
}

// Rules 6 and 7 from one sequence: un-mute, a control branch covering the
// unit alone, a branch outside it, then a mute and the control branch again.
Result<std::pair<Verdict, Verdict>, RdmError> branch_and_mute(rdm::Controller& c,
                                                              const rdm::Uid& unit) {
  auto unmuted = mute(c, unit, false);
  if (!unmuted) return std::move(unmuted).error();
  // The control branch shows that the unit answers discovery when it should. Without it, silence
  // in the later branches would prove nothing, so both rules are skipped.
  bool control = false;
  if (*unmuted) {
    auto heard = spoke(c, unit, unit);
    if (!heard) return std::move(heard).error();
    control = *heard;
  }
  // Filled only when control is true; the uses of *branch below come after the return for
  // !control.
  std::optional<Verdict> branch;
  if (control) {
    const auto [lower, upper] = range_without(unit);
    auto heard = spoke(c, lower, upper);
    if (!heard) return std::move(heard).error();
    branch = *heard ? failed("behaviour-branch-fail") : passed("behaviour-branch-pass");
  }
  auto muted = mute(c, unit, true);
  if (!muted) return std::move(muted).error();
  if (!control) {
    if (!*muted) (void)mute(c, unit, true);  // best effort
    return std::pair{skipped("behaviour-branch-no-control"),
                     skipped("behaviour-branch-no-control")};
  }
  if (!*muted) {
    (void)mute(c, unit, true);  // best effort
    // Without a mute acknowledgement there is no muted state to test, so rule 7 fails here, but
    // rule 6 keeps its own verdict.
    return std::pair{*branch, failed("behaviour-mute-unacked")};
  }
  // Same range as the control branch, so the mute is the intended difference: speaking now means
  // it did not hold.
  auto heard = spoke(c, unit, unit);
  if (!heard) return std::move(heard).error();
  return std::pair{*branch, *heard ? failed("behaviour-mute-fail") : passed("behaviour-mute-pass")};
}

}  // namespace

BehaviourCheck built(std::string_view id, std::string_view section, Outcome outcome,
                     text::Message detail, const text::Locale& locale) {
  BehaviourCheck c;
  c.id = std::string(id);
  c.section = std::string(section);
  // Reads c.id, so the id must be set first: an id of x looks up behaviour-name-x.
  c.name = text::Sentence(Message("behaviour-name-" + c.id), locale);
  c.outcome = outcome;
  c.detail = text::Sentence(std::move(detail), locale);
  return c;
}

Result<BehaviourReport, RdmError> check(rdm::Controller& controller, const rdm::Uid& unit,
                                        const text::Locale& locale) {
  BehaviourReport page;
  page.uid = unit;
  if (const auto name = rdm::manufacturers::name(unit.manufacturer_id))
    page.manufacturer = std::string(*name);
  // rule is a zero-based index into CHECKS, so add(0, ...) records rule 1. Rules 8 and 9 return
  // finished checks and are pushed directly.
  const auto add = [&](std::size_t rule, const char* section, Verdict v) {
    page.checks.push_back(built(CHECKS[rule], section, v.outcome, std::move(v.detail), locale));
  };

  auto r1 = checksum_discarded(controller, unit);
  if (!r1) return std::move(r1).error();
  add(0, "§6.2.11", std::move(*r1));

  auto r2 = transaction_echoed(controller, unit, page.model_id);
  if (!r2) return std::move(r2).error();
  add(1, "§6.2.7.3", std::move(*r2));

  // A GET of DEVICE_INFO carries no parameter data, so these four extra bytes should draw a format
  // error.
  auto r3 = refused(
      controller, request_to(controller, unit, 0, rdm::pid::kDeviceInfo, {0xFF, 0xFF, 0xFF, 0xFF}),
      rdm::NackReason::Code::FormatError, "behaviour-pdl-pass", "behaviour-pdl-other-nack",
      "behaviour-pdl-fail", "behaviour-pdl-silent");
  if (!r3) return std::move(r3).error();
  add(2, "§6.3.4", std::move(*r3));

  // 0xFFFF addresses all sub-devices at once, which a GET may not do, so the expected refusal is
  // sub-device out of range.
  auto r4 = refused(controller, request_to(controller, unit, kAllSubDevices, rdm::pid::kDeviceInfo),
                    rdm::NackReason::Code::SubDeviceOutOfRange, "behaviour-all-call-pass",
                    "behaviour-all-call-other-nack", "behaviour-all-call-fail",
                    "behaviour-all-call-silent");
  if (!r4) return std::move(r4).error();
  add(3, "§9.2.2", std::move(*r4));

  auto r5 = ack_timer_honoured(controller, unit);
  if (!r5) return std::move(r5).error();
  add(4, "§6.3.3", std::move(*r5));

  auto r67 = branch_and_mute(controller, unit);
  if (!r67) return std::move(r67).error();
  add(5, "§7.3", std::move(r67->first));
  add(6, "§7.6", std::move(r67->second));

  auto r8 = text_printable_ascii::rule(controller, unit, locale);
  if (!r8) return std::move(r8).error();
  page.checks.push_back(std::move(*r8));

  auto r9 = identify_stored(controller, unit, locale);
  if (!r9) return std::move(r9).error();
  page.checks.push_back(std::move(*r9));

  for (const BehaviourCheck& c : page.checks) {
    switch (c.outcome) {
      case Outcome::Passed:
        ++page.passed;
        break;
      case Outcome::Failed:
        ++page.failed;
        break;
      case Outcome::Skipped:
        ++page.skipped;
        break;
    }
  }
  // Only failures decide the message, so 7 passed and 2 skipped still gives behaviour-clean, with
  // the skips shown in the arguments.
  page.summary = text::Sentence(Message(page.failed == 0 ? "behaviour-clean" : "behaviour-failures")
                                    .arg("uid", unit.to_string())
                                    .arg("passed", static_cast<double>(page.passed))
                                    .arg("failed", static_cast<double>(page.failed))
                                    .arg("skipped", static_cast<double>(page.skipped))
                                    .arg("total", static_cast<double>(page.checks.size())),
                                locale);
  page.taken_at_unix_ms = rdm::wire::unix_ms();
  return page;
}

}  // namespace veltrix::findings::behaviour
