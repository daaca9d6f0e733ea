#include "veltrix/rdm/pid/e1_37_1/preset_info.hpp"

#include "pid/byte_io.hpp"

namespace veltrix::rdm::pid::e1_37_1 {

namespace io = byte_io;

namespace {

std::optional<TimeRange> range_at(std::span<const std::uint8_t> data, std::size_t at) {
  const TimeRange r{io::u16_at(data, at), io::u16_at(data, at + 2)};
  if (r.min == 0xFFFF && r.max == 0xFFFF) return std::nullopt;
  return r;
}

void put_range(io::Bytes& out, const std::optional<TimeRange>& r) {
  io::put_u16(out, r ? r->min : 0xFFFF);
  io::put_u16(out, r ? r->max : 0xFFFF);
}

}  // namespace

Result<PresetInfo, ParamError> PresetInfo::decode(std::span<const std::uint8_t> data) {
  if (data.size() != kSize) return ParamError::wrong_length(kSize, data.size());
  return PresetInfo{data[0] != 0,         data[1] != 0,         data[2] != 0,
                    data[3] != 0,         data[4] != 0,         data[5] != 0,
                    io::u16_at(data, 6),  range_at(data, 8),    range_at(data, 12),
                    range_at(data, 16),   range_at(data, 20),   range_at(data, 24),
                    range_at(data, 28)};
}

std::vector<std::uint8_t> PresetInfo::encode() const {
  io::Bytes out;
  out.reserve(kSize);
  for (bool flag : {level_field, sequence, split_times, fail_infinite_delay, fail_infinite_hold,
                    startup_infinite_hold})
    io::put_bool(out, flag);
  io::put_u16(out, max_scene);
  for (const auto* r : {&fade, &wait, &fail_delay, &fail_hold, &startup_delay, &startup_hold})
    put_range(out, *r);
  return out;
}

}  // namespace veltrix::rdm::pid::e1_37_1
