/*
 * Holds the eight support flags of a PID, converting them to and from one byte and describing them
 * for JSON. Each flag's place is fixed by position in both conversions, so a flag added or moved
 * in one has to be moved in the other.
 */
#include "veltrix/rdm/pid/packed/pid_support.hpp"

#include <cstddef>  // record.hpp uses std::max_align_t

#include "veltrix/json/record.hpp"

namespace veltrix::rdm::pid::packed {

// Fills the members by position, so the struct must declare them in bit order. 0x81 sets the first
// and the last, `get` and `metadata`.
PidSupport PidSupport::from_bits(std::uint8_t bits) {
  auto bit = [bits](int k) { return ((bits >> k) & 1) != 0; };
  return {bit(0), bit(1), bit(2), bit(3), bit(4), bit(5), bit(6), bit(7)};
}

// The reverse of from_bits: a flag's place in the array is its bit number, so `get` and `metadata`
// together give 0x01 | 0x80 = 0x81.
std::uint8_t PidSupport::bits() const {
  const bool flags[] = {get,
                        set,
                        packed_sub_get,
                        packed_sub_set,
                        packed_index_get,
                        packed_index_set,
                        non_identical_sub_devices,
                        metadata};
  std::uint8_t out = 0;
  for (int k = 0; k < 8; ++k)
    if (flags[k]) out = static_cast<std::uint8_t>(out | (1u << k));
  return out;
}

// The pointer is never read; its type alone selects this overload.
const ::veltrix::json::Codec& json_codec(const PidSupport*) {
  using R = PidSupport;
  // Built once, on the first call, and kept for the rest of the program, which is why a reference
  // to it can be returned.
  static const auto record =
      ::veltrix::json::Record<R>(
          "PidSupport",
          "What a responder can do with one PID — the bit field beside each entry\n"
          "of the enhanced list. Bits 8–15 are reserved (\"responder shall set to\n"
          "zero, controller shall ignore\") and are dropped on decode.")
          .field("get", &R::get,
                 "Bit 0: GET_COMMAND. Clear on a PID the current personality doesn't\n"
                 "use — the list covers every personality (§10.4.4), so a listed PID\n"
                 "with bits 0–5 all clear is one to leave alone right now.")
          .field("set", &R::set, "Bit 1: SET_COMMAND.")
          .field("packed_sub_get", &R::packed_sub_get,
                 "Bits 2–3: reachable through PACKED_PID_SUB.")
          .field("packed_sub_set", &R::packed_sub_set)
          .field("packed_index_get", &R::packed_index_get,
                 "Bits 4–5: reachable through PACKED_PID_INDEX.")
          .field("packed_index_set", &R::packed_index_set)
          .field("non_identical_sub_devices", &R::non_identical_sub_devices,
                 "Bit 6, root list only: sub-devices may answer differently for this\n"
                 "PID, so each one's list has to be asked for rather than the first\n"
                 "one's applied to all. Sub-devices set it to zero.")
          .field("metadata", &R::metadata,
                 "Bit 7: the PID has an E1.37-5 §5 metadata description.");
  return record;
}

}  // namespace veltrix::rdm::pid::packed
