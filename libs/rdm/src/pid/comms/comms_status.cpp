#include "veltrix/rdm/pid/comms/comms_status.hpp"

#include "pid/byte_io.hpp"

namespace veltrix::rdm::pid::comms {

namespace io = byte_io;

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

}  // namespace veltrix::rdm::pid::comms
