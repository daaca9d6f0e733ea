// PRESET_STATUS and the no-signal modes.
#include "pid/byte_io.hpp"
#include "veltrix/rdm/pid/e1_37_1/no_signal_mode.hpp"
#include "veltrix/rdm/pid/e1_37_1/preset_status.hpp"

namespace veltrix::rdm::pid::e1_37_1 {

namespace io = byte_io;

namespace {

config::PresetTiming timing_at(std::span<const std::uint8_t> data, std::size_t at) {
  return {io::u16_at(data, at), io::u16_at(data, at + 2), io::u16_at(data, at + 4)};
}

void put_timing(io::Bytes& out, const config::PresetTiming& t) {
  io::put_u16(out, t.up_fade);
  io::put_u16(out, t.down_fade);
  io::put_u16(out, t.wait);
}

}  // namespace

Result<NoSignalMode, ParamError> NoSignalMode::decode(std::span<const std::uint8_t> data) {
  if (data.size() != kSize) return ParamError::wrong_length(kSize, data.size());
  return NoSignalMode{{io::u16_at(data, 0)}, io::u16_at(data, 2), io::u16_at(data, 4), data[6]};
}

std::vector<std::uint8_t> NoSignalMode::encode() const {
  io::Bytes out;
  out.reserve(kSize);
  io::put_u16(out, scene.value);
  io::put_u16(out, delay);
  io::put_u16(out, hold);
  io::put_u8(out, level);
  return out;
}

Result<PresetStatus, ParamError> PresetStatus::decode(std::span<const std::uint8_t> data) {
  if (data.size() != kSize) return ParamError::wrong_length(kSize, data.size());
  return PresetStatus{io::u16_at(data, 0), timing_at(data, 2), data[8]};
}

std::vector<std::uint8_t> PresetStatus::encode() const {
  io::Bytes out;
  out.reserve(kSize);
  io::put_u16(out, scene);
  put_timing(out, timing);
  io::put_u8(out, programmed);
  return out;
}

std::vector<std::uint8_t> encode_preset_timing(const config::PresetTiming& timing) {
  io::Bytes out;
  put_timing(out, timing);
  return out;
}

std::vector<std::uint8_t> encode_set_preset_status(std::uint16_t scene,
                                                   const config::PresetTiming& timing, bool clear) {
  io::Bytes out;
  out.reserve(9);
  io::put_u16(out, scene);
  put_timing(out, timing);
  io::put_bool(out, clear);
  return out;
}

std::vector<std::uint8_t> encode_preset_status_scene(std::uint16_t scene) {
  io::Bytes out;
  io::put_u16(out, scene);
  return out;
}

}  // namespace veltrix::rdm::pid::e1_37_1
