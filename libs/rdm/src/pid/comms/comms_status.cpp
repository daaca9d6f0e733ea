/*
 * Converts the COMMS_STATUS payload between its wire bytes and a CommsStatus, and describes the
 * same three counters for JSON. On the wire they are big-endian 16-bit values in a fixed order,
 * which decode() and encode() must both keep.
 */
#include "veltrix/rdm/pid/comms/comms_status.hpp"

#include <cstddef>  // record.hpp uses std::max_align_t

#include "pid/byte_io.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::rdm::pid::comms {

namespace io = byte_io;

// Offsets 0, 2 and 4 touch bytes 0 to 5, and u16_at() does no bounds check, so the exact length
// test must come first. The bytes 00 05 00 02 FF FF decode to 5 short messages, 2 length
// mismatches and a checksum count of 65535.
Result<CommsStatus, ParamError> CommsStatus::decode(std::span<const std::uint8_t> data) {
  if (data.size() != kSize) return ParamError::wrong_length(kSize, data.size());
  return CommsStatus{io::u16_at(data, 0), io::u16_at(data, 2), io::u16_at(data, 4)};
}

std::vector<std::uint8_t> CommsStatus::encode() const {
  io::Bytes out;
  out.reserve(kSize);
  io::put_u16(out, short_message);
  io::put_u16(out, length_mismatch);
  io::put_u16(out, checksum_fail);
  return out;
}

// The pointer only selects the overload for this type and is never read, so a null one will do.
const ::veltrix::json::Codec& json_codec(const CommsStatus*) {
  using R = CommsStatus;
  // Built on the first call and kept until the program exits, so the returned reference stays
  // valid for callers.
  static const auto record =
      ::veltrix::json::Record<R>(
          "CommsStatus",
          "The three input-error counters a responder keeps (§10.2.1). Each is\n"
          "cumulative since the last SET (or power-up), unsigned, and sticks at\n"
          "0xFFFF rather than rolling over. Errors seen in the response window\n"
          "after a DISC_UNIQUE_BRANCH are excluded by the spec, since collisions\n"
          "there are expected.")
          .field("short_message", &R::short_message,
                 "Frames that ended (BREAK or timeout) before a whole destination UID\n"
                 "arrived. Counted for every frame on the line, addressed to this\n"
                 "device or not.")
          .field("length_mismatch", &R::length_mismatch,
                 "Frames addressed to this device (or a broadcast it accepts) whose\n"
                 "slot count did not match the message length plus checksum.")
          .field("checksum_fail", &R::checksum_fail,
                 "Frames addressed to this device (or a broadcast it accepts) whose\n"
                 "checksum (§6.2.11) was wrong.");
  return record;
}

}  // namespace veltrix::rdm::pid::comms
