#include "veltrix/rdm/mute_reply.hpp"

namespace veltrix::rdm {

Bytes MuteReply::encode() const {
  const std::uint8_t flags =
      static_cast<std::uint8_t>((managed_proxy ? 0x01 : 0) | (sub_devices ? 0x02 : 0) |
                                (boot_loader ? 0x04 : 0) | (proxied ? 0x08 : 0));
  Bytes data{0x00, flags};
  if (binding_uid) {
    const auto uid = binding_uid->to_bytes();
    data.insert(data.end(), uid.begin(), uid.end());
  }
  return data;
}

MuteReply MuteReply::from_param_data(ByteView data) {
  MuteReply reply;
  if (data.size() != 2 && data.size() != 8) return reply;
  const std::uint8_t flags = data[1];
  reply.managed_proxy = flags & 0x01;
  reply.sub_devices = flags & 0x02;
  reply.boot_loader = flags & 0x04;
  reply.proxied = flags & 0x08;
  if (data.size() == 8) reply.binding_uid = Uid::from_bytes(data.subspan<2, Uid::kWireSize>());
  return reply;
}

}  // namespace veltrix::rdm
