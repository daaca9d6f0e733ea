/*
 * Converts the payloads for capturing and playing back presets to and from bytes. A capture has a
 * short and a long form, told apart purely by length; a playback is always 3 bytes.
 */
#include "veltrix/rdm/pid/config/preset.hpp"

#include "pid/byte_io.hpp"

namespace veltrix::rdm::pid::config {

using namespace byte_io;

Result<CapturePreset, ParamError> CapturePreset::decode(std::span<const std::uint8_t> data) {
  if (data.size() != 2 && data.size() != 8) return ParamError::wrong_length(2, data.size());
  Reader in(data);
  CapturePreset p;
  p.scene = in.u16();
  // The scene has used 2 bytes, so 6 left means the 8-byte form with its three fade and wait
  // times. The 2-byte form leaves timing unset.
  if (in.remaining() == 6) {
    PresetTiming t;
    t.up_fade = in.u16();
    t.down_fade = in.u16();
    t.wait = in.u16();
    p.timing = t;
  }
  return p;
}

std::vector<std::uint8_t> CapturePreset::encode() const {
  std::vector<std::uint8_t> out;
  out.reserve(8);
  put_u16(out, scene);
  // Unset timing is left out, not sent as zeros, so decoding the result gives an unset timing
  // again.
  if (timing) {
    put_u16(out, timing->up_fade);
    put_u16(out, timing->down_fade);
    put_u16(out, timing->wait);
  }
  return out;
}

Result<PresetPlayback, ParamError> PresetPlayback::decode(std::span<const std::uint8_t> data) {
  if (data.size() != 3) return ParamError::wrong_length(3, data.size());
  Reader in(data);
  PresetPlayback p;
  p.mode.value = in.u16();
  p.level = in.u8();
  return p;
}

std::vector<std::uint8_t> PresetPlayback::encode() const {
  std::vector<std::uint8_t> out;
  out.reserve(3);
  put_u16(out, mode.value);
  put_u8(out, level);
  return out;
}

}  // namespace veltrix::rdm::pid::config
