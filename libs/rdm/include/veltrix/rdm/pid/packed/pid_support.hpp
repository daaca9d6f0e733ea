#pragma once
// PidSupport: what a responder can do with one PID, the low byte of the
// support field beside each entry of SUPPORTED_PARAMETERS_ENHANCED.
// Bits 8-15 of that field are reserved and are not kept.

#include <cstdint>

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::rdm::pid::packed {

struct PidSupport {
  bool get = false;                        // bit 0: GET_COMMAND
  bool set = false;                        // bit 1: SET_COMMAND
  bool packed_sub_get = false;             // bit 2: GET through PACKED_PID_SUB
  bool packed_sub_set = false;             // bit 3: SET through PACKED_PID_SUB
  bool packed_index_get = false;           // bit 4: GET through PACKED_PID_INDEX
  bool packed_index_set = false;           // bit 5: SET through PACKED_PID_INDEX
  bool non_identical_sub_devices = false;  // bit 6: root list only
  bool metadata = false;                   // bit 7: has an E1.37-5 description

  // Bit k of `bits` sets the k-th flag above.
  static PidSupport from_bits(std::uint8_t bits);
  std::uint8_t bits() const;

  friend bool operator==(const PidSupport&, const PidSupport&) = default;
};

// JSON form: an object with all eight flags, always written; also read from
// an array of the eight in order. Schema "PidSupport".
const ::veltrix::json::Codec& json_codec(const PidSupport*);

}  // namespace veltrix::rdm::pid::packed
