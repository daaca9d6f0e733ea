// The fixed-size dimmer, setting, lock and block-address records.
#include <cstddef>  // record.hpp uses std::max_align_t

#include "pid/byte_io.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/e1_37_1/block_address.hpp"
#include "veltrix/rdm/pid/e1_37_1/dimmer_info.hpp"
#include "veltrix/rdm/pid/e1_37_1/lock_state.hpp"
#include "veltrix/rdm/pid/e1_37_1/minimum_level.hpp"
#include "veltrix/rdm/pid/e1_37_1/setting.hpp"

namespace veltrix::rdm::pid::e1_37_1 {

namespace io = byte_io;

// Checks the length before anything else, because the reads below go straight to fixed offsets 0
// to 10: four 16-bit levels in bytes 0–7, then one byte each for curve_count, resolution and
// split_levels. The values are positional, so their order here must match the order of the
// members. Any non-zero last byte counts as true.
Result<DimmerInfo, ParamError> DimmerInfo::decode(std::span<const std::uint8_t> data) {
  if (data.size() != kSize) return ParamError::wrong_length(kSize, data.size());
  return DimmerInfo{io::u16_at(data, 0),
                    io::u16_at(data, 2),
                    io::u16_at(data, 4),
                    io::u16_at(data, 6),
                    data[8],
                    data[9],
                    data[10] != 0};
}

// Writes the fields in the order decode reads them. Nothing marks the fields on the wire, so
// swapping two calls would still give the right length but the wrong meaning.
std::vector<std::uint8_t> DimmerInfo::encode() const {
  io::Bytes out;
  out.reserve(kSize);
  io::put_u16(out, min_lower);
  io::put_u16(out, min_upper);
  io::put_u16(out, max_lower);
  io::put_u16(out, max_upper);
  io::put_u8(out, curve_count);
  io::put_u8(out, resolution);
  io::put_bool(out, split_levels);
  return out;
}

// Two 16-bit levels at offsets 0 and 2, then the flag at 4. As in DimmerInfo, any non-zero flag
// byte is true, so a value such as 2 is accepted rather than refused.
Result<MinimumLevel, ParamError> MinimumLevel::decode(std::span<const std::uint8_t> data) {
  if (data.size() != kSize) return ParamError::wrong_length(kSize, data.size());
  return MinimumLevel{io::u16_at(data, 0), io::u16_at(data, 2), data[4] != 0};
}

std::vector<std::uint8_t> MinimumLevel::encode() const {
  io::Bytes out;
  out.reserve(kSize);
  io::put_u16(out, increasing);
  io::put_u16(out, decreasing);
  io::put_bool(out, on_below_minimum);
  return out;
}

// Both bytes are taken as they come; current is not compared with count.
Result<Setting, ParamError> Setting::decode(std::span<const std::uint8_t> data) {
  if (data.size() != kSize) return ParamError::wrong_length(kSize, data.size());
  return Setting{data[0], data[1]};
}

std::vector<std::uint8_t> Setting::encode() const {
  return {current, count};
}

Result<LockState, ParamError> LockState::decode(std::span<const std::uint8_t> data) {
  if (data.size() != kSize) return ParamError::wrong_length(kSize, data.size());
  return LockState{data[0], data[1]};
}

std::vector<std::uint8_t> LockState::encode() const {
  return {state, count};
}

// Footprint comes first and the base address second. A base of 0xFFFF stands for "no address" and
// becomes nullopt, so callers never see the marker as a number: bytes 00 04 FF FF have no base
// address.
Result<BlockAddress, ParamError> BlockAddress::decode(std::span<const std::uint8_t> data) {
  if (data.size() != kSize) return ParamError::wrong_length(kSize, data.size());
  const std::uint16_t base = io::u16_at(data, 2);
  return BlockAddress{io::u16_at(data, 0),
                      base == 0xFFFF ? std::nullopt : std::optional<std::uint16_t>(base)};
}

std::vector<std::uint8_t> BlockAddress::encode() const {
  io::Bytes out;
  out.reserve(kSize);
  io::put_u16(out, footprint);
  // Turns a missing address back into the marker that decode recognises, so an empty base_address
  // survives a round trip.
  io::put_u16(out, base_address.value_or(0xFFFF));
  return out;
}

// Carries the address alone, two bytes without the footprint, so BlockAddress::decode does not
// read this form.
std::vector<std::uint8_t> encode_set_block_address(std::uint16_t base_address) {
  io::Bytes out;
  io::put_u16(out, base_address);
  return out;
}

const ::veltrix::json::Codec& json_codec(const MinimumLevel*) {
  using R = MinimumLevel;
  // Built on the first call and kept for the life of the program, which is what lets the function
  // return a reference. The pointer parameter is unnamed and serves to pick the overload by type.
  static const auto record =
      ::veltrix::json::Record<R>(
          "MinimumLevel",
          "The floor an output holds — preheat, on incandescent rigs. Two\n"
          "thresholds because a fluorescent load may need to switch on at one\n"
          "level and off at another; a device without split levels reports the\n"
          "same value in both.")
          .field("increasing", &R::increasing, "Floor while the control signal is rising.")
          .field("decreasing", &R::decreasing, "Floor while it is falling.")
          .field("on_below_minimum", &R::on_below_minimum,
                 "Below the floor: `true` holds the output at the floor, `false`\n"
                 "switches it off. The former is what \"never goes fully dark\" looks\n"
                 "like.");
  return record;
}

}  // namespace veltrix::rdm::pid::e1_37_1
