/*
 * Encodes the four-byte offstage request and the reply, which repeats the request ahead of the
 * information it asked for, so both share one layout for the first four bytes.
 */
#include "veltrix/rdm/pid/e1_37_5/offstage.hpp"

#include "pid/byte_io.hpp"

namespace veltrix::rdm::pid::e1_37_5 {

namespace io = byte_io;

std::vector<std::uint8_t> OffstageRequest::encode() const {
  io::Bytes out;
  out.reserve(4);
  io::put_u8(out, root_personality);
  io::put_u16(out, sub_device);
  io::put_u8(out, sub_device_personality);
  return out;
}

std::vector<std::uint8_t> OffstageInfo::encode() const {
  io::Bytes out = request.encode();
  io::put_bytes(out, info.encode());
  return out;
}

}  // namespace veltrix::rdm::pid::e1_37_5
