/*
 * Reads and writes a sensor's definition, a fixed head followed by a description that takes the
 * remaining bytes, and scales raw readings by the definition's prefix.
 */
#include "veltrix/rdm/pid/sensor/sensor_definition.hpp"

#include <array>

#include "pid/described.hpp"

namespace veltrix::rdm::pid::sensor {
namespace {

// Four single bytes, four 16-bit limits and one more byte: 4 + 8 + 1 = 13.
constexpr std::size_t kHead = 13;

// deci..yocto divide by these, deca..yotta multiply by them.
constexpr std::array<double, 10> kPrefixFactors{1e1,  1e2,  1e3,  1e6,  1e9,
                                                1e12, 1e15, 1e18, 1e21, 1e24};

}  // namespace

Result<SensorDefinition, ParamError> SensorDefinition::decode(std::span<const std::uint8_t> data) {
  if (auto e = described::check_length(data, kHead)) return *e;
  byte_io::Reader in(data);
  SensorDefinition d;
  // Each read moves the reader on, so this order is the wire layout and must match encode().
  d.number = in.u8();
  d.type = SensorType{in.u8()};
  d.unit = in.u8();
  d.prefix = in.u8();
  d.range_min = in.i16();
  d.range_max = in.i16();
  d.normal_min = in.i16();
  d.normal_max = in.i16();
  d.recorded_value_support = in.u8();
  d.description = text::decode_unbounded_text(in.rest());
  return d;
}

std::vector<std::uint8_t> SensorDefinition::encode() const {
  using namespace byte_io;
  std::vector<std::uint8_t> out;
  out.reserve(kHead + text::kLabelMax);
  put_u8(out, number);
  put_u8(out, type.value);
  put_u8(out, unit);
  put_u8(out, prefix);
  put_i16(out, range_min);
  put_i16(out, range_max);
  put_i16(out, normal_min);
  put_i16(out, normal_max);
  put_u8(out, recorded_value_support);
  described::put_description(out, description);
  return out;
}

// Prefix 0x01 divides by 10, so a raw 235 becomes 23.5; prefix 0x13 picks index 2, so 5 becomes
// 5000. Prefixes outside both ranges, 0x00 among them, leave the value as it is.
double SensorDefinition::scale(std::int16_t raw) const {
  const double value = raw;
  if (prefix >= 0x01 && prefix <= 0x0A) return value / kPrefixFactors[prefix - 0x01];
  if (prefix >= 0x11 && prefix <= 0x1A) return value * kPrefixFactors[prefix - 0x11];
  return value;
}

}  // namespace veltrix::rdm::pid::sensor
