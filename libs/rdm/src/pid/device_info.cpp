/*
 * Converts the DEVICE_INFO response between its fixed wire layout and a DeviceInfo. Both
 * directions walk the fields in the same order, and the widths 2+2+2+4+2+1+1+2+2+1 add up to 19
 * bytes.
 */
#include "veltrix/rdm/pid/device_info.hpp"

#include "pid/byte_io.hpp"

namespace veltrix::rdm::pid {

Result<DeviceInfo, ParamError> DeviceInfo::decode(std::span<const std::uint8_t> data) {
  // Demands the exact size, since no field is optional. The reads below then can't run out, and
  // for that reason overrun() isn't checked.
  if (data.size() != kSize) return ParamError::wrong_length(kSize, data.size());
  byte_io::Reader in(data);
  DeviceInfo d;
  d.protocol_version = in.u16();
  d.model_id = in.u16();
  d.product_category = product::ProductCategory{in.u16()};
  d.software_version_id = in.u32();
  d.dmx_footprint = in.u16();
  d.personality_current = in.u8();
  d.personality_count = in.u8();
  d.dmx_start_address = in.u16();
  d.sub_device_count = in.u16();
  d.sensor_count = in.u8();
  return d;
}

std::vector<std::uint8_t> DeviceInfo::encode() const {
  using namespace byte_io;
  std::vector<std::uint8_t> out;
  out.reserve(kSize);
  put_u16(out, protocol_version);
  put_u16(out, model_id);
  put_u16(out, product_category.value);
  put_u32(out, software_version_id);
  put_u16(out, dmx_footprint);
  put_u8(out, personality_current);
  put_u8(out, personality_count);
  put_u16(out, dmx_start_address);
  put_u16(out, sub_device_count);
  put_u8(out, sensor_count);
  return out;
}

}  // namespace veltrix::rdm::pid
