/*
 * Builds the errors of an RDM exchange and turns them into one line of text. A factory sets the
 * kind, the unit and PID where the kind has them, and the details its text needs; message() then
 * switches on the kind and reads those details back. The two ends must stay matched, because
 * message() dereferences transport_, packet_, nack_, param_ and discovery_ without testing them.
 */
#include "veltrix/rdm/rdm_error.hpp"

#include <cstdio>

#include "veltrix/rdm/pid/catalogue.hpp"

namespace veltrix::rdm {

// No unit or PID belongs to this kind, so message() passes on the inner error's text alone.
RdmError RdmError::transport(TransportError error) {
  RdmError e(Kind::Transport);
  e.transport_ = std::move(error);
  return e;
}

RdmError RdmError::malformed(PacketError error) {
  RdmError e(Kind::Malformed);
  e.packet_ = std::move(error);
  return e;
}

RdmError RdmError::no_response(const Uid& uid, std::uint16_t pid) {
  return {Kind::NoResponse, uid, pid};
}

RdmError RdmError::nack(const Uid& uid, std::uint16_t pid, NackReason reason) {
  RdmError e(Kind::Nack, uid, pid);
  e.nack_ = reason;
  return e;
}

RdmError RdmError::kept_deferring(const Uid& uid, std::uint16_t pid, std::size_t count,
                                  std::uint32_t estimate_ms) {
  RdmError e(Kind::KeptDeferring, uid, pid);
  // Both numbers end up in the text: 3 and 500 read as "(3 ACK_TIMERs, last ~500 ms)".
  e.count_ = count;
  e.estimate_ms_ = estimate_ms;
  return e;
}

RdmError RdmError::out_of_time(const Uid& uid, std::uint16_t pid) {
  return {Kind::OutOfTime, uid, pid};
}

RdmError RdmError::cancelled(const Uid& uid, std::uint16_t pid) {
  return {Kind::Cancelled, uid, pid};
}

RdmError RdmError::too_many_overflow_parts(const Uid& uid, std::uint16_t pid, std::size_t limit) {
  RdmError e(Kind::TooManyOverflowParts, uid, pid);
  // count_ holds the limit here, not the number of parts received, which is why the text says
  // "more than". kept_deferring uses the same field for its ACK_TIMER count.
  e.count_ = limit;
  return e;
}

RdmError RdmError::mismatch(const Uid& uid, std::uint16_t pid, std::string what) {
  RdmError e(Kind::Mismatch, uid, pid);
  e.what_ = std::move(what);
  return e;
}

RdmError RdmError::bad_data(const Uid& uid, std::uint16_t pid, pid::ParamError error) {
  RdmError e(Kind::BadData, uid, pid);
  e.param_ = error;
  return e;
}

RdmError RdmError::discovery(DiscoveryError error) {
  RdmError e(Kind::Discovery);
  e.discovery_ = std::move(error);
  return e;
}

RdmError RdmError::broadcast(const Uid& uid, std::uint16_t pid) {
  return {Kind::Broadcast, uid, pid};
}

std::string RdmError::message() const {
  // Transport, Malformed and Discovery errors carry no unit, so uid_ has to be tested before use;
  // their cases below do not read the empty string this leaves.
  const std::string unit = uid_ ? uid_->to_string() : std::string();
  const std::string param = pid_name(pid_);
  switch (kind_) {
    case Kind::Transport:
      return transport_->message();
    case Kind::Malformed:
      return "malformed response: " + packet_->message();
    case Kind::NoResponse:
      return unit + " did not respond to " + param;
    case Kind::Nack:
      return unit + " refused " + param + ": " + nack_->to_string();
    case Kind::KeptDeferring:
      return unit + " kept deferring " + param + " (" + std::to_string(count_) +
             " ACK_TIMERs, last ~" + std::to_string(estimate_ms_) + " ms)";
    case Kind::OutOfTime:
      return param + " was not sent to " + unit + ": out of time";
    case Kind::Cancelled:
      return param + " was not sent to " + unit + ": cancelled";
    case Kind::TooManyOverflowParts:
      return unit + " sent more than " + std::to_string(count_) + " ACK_OVERFLOW parts for " +
             param;
    case Kind::Mismatch:
      return "response from " + unit + " to " + param + " does not match the request: " + what_;
    case Kind::BadData:
      return "bad parameter data from " + unit + " for " + param + ": " + param_->message();
    case Kind::Discovery:
      return discovery_->message();
    case Kind::Broadcast:
      return unit + " is a broadcast address, not a unit; " + param + " was not sent";
  }
  // Reached when kind_ matches no case, so a new Kind without its own case would give an empty
  // message.
  return {};
}

std::string pid_name(std::uint16_t pid) {
  if (auto name = pid::name(pid)) return std::string(*name);
  char text[16];
  // Padded to four upper-case digits: a PID 0x8F03 without a name gives "PID 0x8F03", ten
  // characters and a terminator, which fits the 16 of text.
  std::snprintf(text, sizeof text, "PID 0x%04X", pid);
  return text;
}

}  // namespace veltrix::rdm
