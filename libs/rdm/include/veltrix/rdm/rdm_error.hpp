#pragma once
// RdmError: the failure of a controller operation, the error a technician sees
// when a unit misbehaves. Every case but Transport, Malformed and Discovery
// names the unit addressed and the PID of the request.

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/rdm/discovery_error.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/pid/param_error.hpp"
#include "veltrix/rdm/transport_error.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::rdm {

class RdmError {
 public:
  enum class Kind : std::uint8_t {
    Transport,             // "transport: {}"
    Malformed,             // "malformed response: {}"
    NoResponse,            // "{uid} did not respond to {pid}"
    Nack,                  // "{uid} refused {pid}: {reason}"
    KeptDeferring,         // "{uid} kept deferring {pid} ({count} ACK_TIMERs, last ~{ms} ms)"
    OutOfTime,             // "{pid} was not sent to {uid}: out of time"
    Cancelled,             // "{pid} was not sent to {uid}: cancelled"
    TooManyOverflowParts,  // "{uid} sent more than {limit} ACK_OVERFLOW parts for {pid}"
    Mismatch,              // "response from {uid} to {pid} does not match the request: {what}"
    BadData,               // "bad parameter data from {uid} for {pid}: {error}"
    Discovery,             // "transport: {}" or "packet encoding failed: {}"
    Broadcast,             // "{uid} is a broadcast address, not a unit; {pid} was not sent"
  };

  static RdmError transport(TransportError error);
  static RdmError malformed(PacketError error);
  static RdmError no_response(const Uid& uid, std::uint16_t pid);
  static RdmError nack(const Uid& uid, std::uint16_t pid, NackReason reason);
  // `count` is the limit of deferrals; `estimate_ms` the last reply's estimate.
  static RdmError kept_deferring(const Uid& uid, std::uint16_t pid, std::size_t count,
                                 std::uint32_t estimate_ms);
  static RdmError out_of_time(const Uid& uid, std::uint16_t pid);
  static RdmError cancelled(const Uid& uid, std::uint16_t pid);
  static RdmError too_many_overflow_parts(const Uid& uid, std::uint16_t pid, std::size_t limit);
  // `what` names the field that differs ("source UID", "transaction number"...).
  static RdmError mismatch(const Uid& uid, std::uint16_t pid, std::string what);
  static RdmError bad_data(const Uid& uid, std::uint16_t pid, pid::ParamError error);
  static RdmError discovery(DiscoveryError error);
  static RdmError broadcast(const Uid& uid, std::uint16_t pid);

  Kind kind() const { return kind_; }
  // The unit addressed and the PID asked (absent for Transport, Malformed and
  // Discovery).
  const std::optional<Uid>& uid() const { return uid_; }
  std::uint16_t pid() const { return pid_; }
  const std::optional<TransportError>& transport_error() const { return transport_; }
  const std::optional<PacketError>& packet_error() const { return packet_; }
  const std::optional<NackReason>& nack_reason() const { return nack_; }
  const std::optional<pid::ParamError>& param_error() const { return param_; }
  const std::optional<DiscoveryError>& discovery_error() const { return discovery_; }
  // KeptDeferring's count, TooManyOverflowParts' limit.
  std::size_t count() const { return count_; }
  // KeptDeferring's last estimate in milliseconds.
  std::uint32_t estimate_ms() const { return estimate_ms_; }
  // Mismatch's text.
  const std::string& what() const { return what_; }

  std::string message() const;

  friend bool operator==(const RdmError&, const RdmError&) = default;

 private:
  explicit RdmError(Kind kind) : kind_(kind) {}
  RdmError(Kind kind, const Uid& uid, std::uint16_t pid) : kind_(kind), uid_(uid), pid_(pid) {}

  Kind kind_;
  std::optional<Uid> uid_;
  std::uint16_t pid_ = 0;
  std::optional<TransportError> transport_;
  std::optional<PacketError> packet_;
  std::optional<NackReason> nack_;
  std::optional<pid::ParamError> param_;
  std::optional<DiscoveryError> discovery_;
  std::size_t count_ = 0;
  std::uint32_t estimate_ms_ = 0;
  std::string what_;
};

// The catalogue name of a PID, or "PID 0x{:04X}" for one it does not hold.
std::string pid_name(std::uint16_t pid);

}  // namespace veltrix::rdm
