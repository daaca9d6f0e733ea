/*
 * Writes the two packed requests as plain runs of 16-bit fields, four for one and three for the
 * other. The order of the calls is the byte layout, so it must not change.
 */
#include "veltrix/rdm/pid/packed/packed_request.hpp"

#include "pid/byte_io.hpp"

namespace veltrix::rdm::pid::packed {

namespace io = byte_io;

std::vector<std::uint8_t> PackedSubRequest::encode() const {
  io::Bytes out;
  out.reserve(8);
  io::put_u16(out, pid);
  io::put_u16(out, index);
  io::put_u16(out, first);
  io::put_u16(out, count);
  return out;
}

std::vector<std::uint8_t> PackedIndexRequest::encode() const {
  io::Bytes out;
  out.reserve(6);
  io::put_u16(out, pid);
  io::put_u16(out, first);
  io::put_u16(out, count);
  return out;
}

}  // namespace veltrix::rdm::pid::packed
