/*
 * Converts lists of device UIDs to and from their bytes, each a 16-bit manufacturer ID followed by
 * a 32-bit device ID, and writes the proxied device count with its change flag.
 */
#include "veltrix/rdm/pid/proxy/proxied_devices.hpp"

#include "pid/byte_io.hpp"

namespace veltrix::rdm::pid::proxy {

Result<std::vector<Uid>, ParamError> decode_proxied_devices(std::span<const std::uint8_t> data) {
  // Rejects a partial UID at the end, which the loop below would otherwise skip silently. Empty
  // data gives an empty list.
  if (data.size() % Uid::kWireSize != 0)
    return ParamError::not_multiple(Uid::kWireSize, data.size());
  std::vector<Uid> devices;
  devices.reserve(data.size() / Uid::kWireSize);
  byte_io::Reader in(data);
  while (in.remaining() >= Uid::kWireSize) {
    Uid uid;
    uid.manufacturer_id = in.u16();
    uid.device_id = in.u32();
    devices.push_back(uid);
  }
  return devices;
}

std::vector<std::uint8_t> encode_proxied_devices(const std::vector<Uid>& devices) {
  std::vector<std::uint8_t> out;
  out.reserve(devices.size() * Uid::kWireSize);
  for (const Uid& uid : devices) {
    byte_io::put_u16(out, uid.manufacturer_id);
    byte_io::put_u32(out, uid.device_id);
  }
  return out;
}

std::vector<std::uint8_t> ProxiedDeviceCount::encode() const {
  std::vector<std::uint8_t> out;
  // Two bytes of count and one for the flag.
  out.reserve(3);
  byte_io::put_u16(out, device_count);
  byte_io::put_u8(out, list_changed);
  return out;
}

}  // namespace veltrix::rdm::pid::proxy
