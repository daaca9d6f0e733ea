#pragma once
// CommsStatus: the three RDM input-error counters of COMMS_STATUS (0x0015).
// Wire: exactly 6 bytes, the counters in field order, big-endian.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::rdm::pid::comms {

struct CommsStatus {
  std::uint16_t short_message = 0;    // frames cut before a whole destination UID
  std::uint16_t length_mismatch = 0;  // slot count disagreed with the message length
  std::uint16_t checksum_fail = 0;    // checksum was wrong

  static constexpr std::size_t kSize = 6;

  // WrongLength (6) unless exactly 6 bytes.
  static Result<CommsStatus, ParamError> decode(std::span<const std::uint8_t> data);
  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const CommsStatus&, const CommsStatus&) = default;
};

// JSON form: an object with the three counters, always written; also read
// from an array of the three in order. Schema "CommsStatus".
const ::veltrix::json::Codec& json_codec(const CommsStatus*);

}  // namespace veltrix::rdm::pid::comms
