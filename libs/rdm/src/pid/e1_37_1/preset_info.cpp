/*
 * Converts PresetInfo between its fixed 32-byte wire form and a struct, and describes both it and
 * TimeRange to the JSON layer. Six flag bytes come first, then a 16-bit scene number, then six
 * time ranges of four bytes each. The two helpers range_at and put_range are the one place where
 * the "not implemented" marker is translated, so decode and encode must both go through them to
 * stay inverse. The JSON descriptions are separate from the wire order and are built on first use.
 */
#include "veltrix/rdm/pid/e1_37_1/preset_info.hpp"

#include <cstddef>  // record.hpp uses std::max_align_t

#include "pid/byte_io.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::rdm::pid::e1_37_1 {

namespace io = byte_io;

namespace {

// Reads four bytes, min at `at` and max two bytes later. It does no length check of its own and
// relies on decode having done it.
std::optional<TimeRange> range_at(std::span<const std::uint8_t> data, std::size_t at) {
  const TimeRange r{io::u16_at(data, at), io::u16_at(data, at + 2)};
  // Both ends must be 0xFFFF for the range to count as absent. With min 10 and max 0xFFFF the
  // range is kept as it stands.
  if (r.min == 0xFFFF && r.max == 0xFFFF) return std::nullopt;
  return r;
}

// Fills both ends with 0xFFFF when the range is absent, so the message keeps its length and the
// later ranges keep their offsets.
void put_range(io::Bytes& out, const std::optional<TimeRange>& r) {
  io::put_u16(out, r ? r->min : 0xFFFF);
  io::put_u16(out, r ? r->max : 0xFFFF);
}

}  // namespace

Result<PresetInfo, ParamError> PresetInfo::decode(std::span<const std::uint8_t> data) {
  if (data.size() != kSize) return ParamError::wrong_length(kSize, data.size());
  // Offsets follow from the sizes before them: flags at 0–5, max_scene at 6–7, then ranges every
  // four bytes from 8 to 28, the last ending at byte 31.
  return PresetInfo{data[0] != 0,       data[1] != 0,       data[2] != 0,        data[3] != 0,
                    data[4] != 0,       data[5] != 0,       io::u16_at(data, 6), range_at(data, 8),
                    range_at(data, 12), range_at(data, 16), range_at(data, 20),  range_at(data, 24),
                    range_at(data, 28)};
}

std::vector<std::uint8_t> PresetInfo::encode() const {
  io::Bytes out;
  out.reserve(kSize);
  // The order of this list is the wire order and must match data[0] to data[5] in decode.
  for (bool flag : {level_field, sequence, split_times, fail_infinite_delay, fail_infinite_hold,
                    startup_infinite_hold})
    io::put_bool(out, flag);
  io::put_u16(out, max_scene);
  // Holds pointers so that the optionals are not copied into the list. The order again matches
  // decode, from fade at offset 8 to startup_hold at 28.
  for (const auto* r : {&fade, &wait, &fail_delay, &fail_hold, &startup_delay, &startup_hold})
    put_range(out, *r);
  return out;
}

const ::veltrix::json::Codec& json_codec(const TimeRange*) {
  // Static, so the reference returned below stays valid after the call.
  static const auto record =
      ::veltrix::json::Record<TimeRange>(
          "TimeRange",
          "A range a device accepts for one of its preset times, in tenths of a\n"
          "second (§5.2).")
          .field("min", &TimeRange::min)
          .field("max", &TimeRange::max);
  return record;
}

const ::veltrix::json::Codec& json_codec(const PresetInfo*) {
  using R = PresetInfo;
  static const auto record =
      ::veltrix::json::Record<R>(
          "PresetInfo",
          "What the device's presets can do (§5.2), 32 bytes. The flags say which\n"
          "optional fields of PRESET_PLAYBACK, DMX_FAIL_MODE and DMX_STARTUP_MODE\n"
          "the device honours; the ranges bound the times those messages and\n"
          "CAPTURE_PRESET carry. A range is `None` for a message the device\n"
          "doesn't implement (it reports 0xFFFF for both ends).")
          .field("level_field", &R::level_field, "PRESET_PLAYBACK's level field does something.")
          .field("sequence", &R::sequence, "PRESET_PLAYBACK `ALL` plays the scenes in sequence.")
          .field("split_times", &R::split_times,
                 "Up and down fade times are separate; otherwise the up time serves\n"
                 "for both.")
          .field("fail_infinite_delay", &R::fail_infinite_delay,
                 "DMX_FAIL_MODE accepts an infinite delay (never act).")
          .field("fail_infinite_hold", &R::fail_infinite_hold,
                 "DMX_FAIL_MODE accepts an infinite hold.")
          .field("startup_infinite_hold", &R::startup_infinite_hold,
                 "DMX_STARTUP_MODE accepts an infinite hold.")
          .field("max_scene", &R::max_scene, "Highest scene number the device can store.")
          .field("fade", &R::fade)
          .field("wait", &R::wait)
          .field("fail_delay", &R::fail_delay)
          .field("fail_hold", &R::fail_hold)
          .field("startup_delay", &R::startup_delay)
          .field("startup_hold", &R::startup_hold);
  return record;
}

}  // namespace veltrix::rdm::pid::e1_37_1
