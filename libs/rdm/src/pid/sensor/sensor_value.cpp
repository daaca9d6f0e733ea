#include "veltrix/rdm/pid/sensor/sensor_value.hpp"

#include "pid/byte_io.hpp"
#include "veltrix/rdm/pid/sensor/sensor_subscription.hpp"

namespace veltrix::rdm::pid::sensor {
namespace {
constexpr std::size_t kSize = 9;
}

Result<SensorValue, ParamError> SensorValue::decode(std::span<const std::uint8_t> data) {
  if (data.size() != kSize) return ParamError::wrong_length(kSize, data.size());
  byte_io::Reader in(data);
  SensorValue v;
  v.number = in.u8();
  v.present = in.i16();
  v.lowest = in.i16();
  v.highest = in.i16();
  v.recorded = in.i16();
  return v;
}

std::vector<std::uint8_t> SensorValue::encode() const {
  using namespace byte_io;
  std::vector<std::uint8_t> out;
  out.reserve(kSize);
  put_u8(out, number);
  put_i16(out, present);
  put_i16(out, lowest);
  put_i16(out, highest);
  put_i16(out, recorded);
  return out;
}

Result<std::vector<std::uint8_t>, ParamError> decode_sensor_subscription(
    std::span<const std::uint8_t> data) {
  if (data.size() > kSubscriptionMax) return ParamError::too_long(kSubscriptionMax, data.size());
  for (std::uint8_t b : data)
    if (b == 0xFF) return ParamError::bad_value(0xFF);
  return std::vector<std::uint8_t>(data.begin(), data.end());
}

}  // namespace veltrix::rdm::pid::sensor
