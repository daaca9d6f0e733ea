// PRESET_STATUS and the no-signal modes.
#include <cstddef>  // record.hpp uses std::max_align_t

#include "pid/byte_io.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/e1_37_1/no_signal_mode.hpp"
#include "veltrix/rdm/pid/e1_37_1/preset_status.hpp"

namespace veltrix::rdm::pid::e1_37_1 {

namespace io = byte_io;

namespace {

// Reads six bytes from `at`: up fade, down fade and wait, two bytes each. The caller must already
// have checked that they are there.
config::PresetTiming timing_at(std::span<const std::uint8_t> data, std::size_t at) {
  return {io::u16_at(data, at), io::u16_at(data, at + 2), io::u16_at(data, at + 4)};
}

// Mirror of timing_at. The status reply, the set request and the bare timing message all use it,
// so a change of order here changes all three.
void put_timing(io::Bytes& out, const config::PresetTiming& t) {
  io::put_u16(out, t.up_fade);
  io::put_u16(out, t.down_fade);
  io::put_u16(out, t.wait);
}

}  // namespace

// Scene, delay and hold sit at offsets 0, 2 and 4, and the level at 6. The inner braces wrap the
// first number into the scene type. Delay and hold are passed on raw, so a special value such as
// `TIME_INFINITE` is left for the caller to recognise.
Result<NoSignalMode, ParamError> NoSignalMode::decode(std::span<const std::uint8_t> data) {
  if (data.size() != kSize) return ParamError::wrong_length(kSize, data.size());
  return NoSignalMode{{io::u16_at(data, 0)}, io::u16_at(data, 2), io::u16_at(data, 4), data[6]};
}

std::vector<std::uint8_t> NoSignalMode::encode() const {
  io::Bytes out;
  out.reserve(kSize);
  // The scene is a wrapper, so its bare 16-bit value goes on the wire.
  io::put_u16(out, scene.value);
  io::put_u16(out, delay);
  io::put_u16(out, hold);
  io::put_u8(out, level);
  return out;
}

// Nine bytes: scene at 0, timing at 2–7, programmed at 8. The last byte is kept as a number
// instead of being reduced to a bool, so its exact value comes back out of encode.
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

// Same shape as PresetStatus::encode, but the last byte is the clear flag rather than the
// programmed state.
std::vector<std::uint8_t> encode_set_preset_status(std::uint16_t scene,
                                                   const config::PresetTiming& timing, bool clear) {
  io::Bytes out;
  // Two bytes of scene, six of timing and one of flag.
  out.reserve(9);
  io::put_u16(out, scene);
  put_timing(out, timing);
  io::put_bool(out, clear);
  return out;
}

// Just the two-byte scene number, with no timing or flag after it.
std::vector<std::uint8_t> encode_preset_status_scene(std::uint16_t scene) {
  io::Bytes out;
  io::put_u16(out, scene);
  return out;
}

const ::veltrix::json::Codec& json_codec(const NoSignalMode*) {
  using R = NoSignalMode;
  // One description serves both messages, since they share the struct; it is built once and lives
  // until the program ends.
  static const auto record =
      ::veltrix::json::Record<R>(
          "NoSignalMode",
          "What the device does when there is no DMX512 signal — after losing it\n"
          "(DMX_FAIL_MODE) or at power-up without one (DMX_STARTUP_MODE). Same\n"
          "7-byte layout for both.\n"
          "\n"
          "On the bench this is why a fixture is lit with nothing plugged in, or\n"
          "still lit after the console was unplugged: not a fault, a configured\n"
          "scene or level with a hold time.")
          .field("scene", &R::scene,
                 "Scene to play (Table A-7). `OFF` means \"go to `level`\" instead.")
          .field("delay", &R::delay,
                 "Tenths of a second before acting; [`TIME_INFINITE`] means hold the\n"
                 "last look forever and never act.")
          .field("hold", &R::hold,
                 "Tenths of a second the scene plays before the device goes dark;\n"
                 "[`TIME_INFINITE`] means indefinitely.")
          .field("level", &R::level,
                 "Intensity the scene is scaled to, or the level every output goes to\n"
                 "when `scene` is `OFF`. 0xFF is full / as recorded.");
  return record;
}

}  // namespace veltrix::rdm::pid::e1_37_1
