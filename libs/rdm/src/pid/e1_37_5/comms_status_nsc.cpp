#include "veltrix/rdm/pid/e1_37_5/comms_status_nsc.hpp"

#include "pid/byte_io.hpp"

namespace veltrix::rdm::pid::e1_37_5 {

namespace io = byte_io;

namespace {

bool has(std::uint8_t mask, int bit) { return ((mask >> bit) & 1) != 0; }

std::optional<std::uint32_t> u32_if(std::span<const std::uint8_t> data, std::uint8_t mask,
                                    int bit, std::size_t at) {
  if (!has(mask, bit)) return std::nullopt;
  return io::u32_at(data, at);
}

std::optional<std::uint16_t> u16_if(std::span<const std::uint8_t> data, std::uint8_t mask,
                                    int bit, std::size_t at) {
  if (!has(mask, bit)) return std::nullopt;
  return io::u16_at(data, at);
}

}  // namespace

Result<CommsStatusNsc, ParamError> CommsStatusNsc::decode(std::span<const std::uint8_t> data) {
  if (data.size() != kSize) return ParamError::wrong_length(kSize, data.size());
  const std::uint8_t mask = data[0];
  return CommsStatusNsc{u32_if(data, mask, 0, 1),  u32_if(data, mask, 1, 5),
                        u16_if(data, mask, 2, 9),  u16_if(data, mask, 3, 11),
                        u16_if(data, mask, 4, 13), u32_if(data, mask, 5, 15)};
}

std::vector<std::uint8_t> CommsStatusNsc::encode() const {
  io::Bytes out;
  out.reserve(kSize);
  std::uint8_t mask = 0;
  int bit = 0;
  auto mark = [&](bool present) {
    if (present) mask = static_cast<std::uint8_t>(mask | (1u << bit));
    ++bit;
  };
  io::put_u8(out, 0);  // the mask, filled in below
  auto put32 = [&](const std::optional<std::uint32_t>& v) {
    io::put_u32(out, v.value_or(0xFFFFFFFF));
    mark(v.has_value());
  };
  auto put16 = [&](const std::optional<std::uint16_t>& v) {
    io::put_u16(out, v.value_or(0xFFFF));
    mark(v.has_value());
  };
  put32(checksum);
  put32(packet_count);
  put16(recent_slot_count);
  put16(min_slot_count);
  put16(max_slot_count);
  put32(error_count);
  out[0] = mask;
  return out;
}

bool CommsStatusNsc::any() const {
  return checksum || packet_count || recent_slot_count || min_slot_count || max_slot_count ||
         error_count;
}

}  // namespace veltrix::rdm::pid::e1_37_5
