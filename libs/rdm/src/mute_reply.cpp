/*
 * Converts the parameter data of a mute acknowledgement to and from MuteReply, and describes the
 * type for JSON. encode and from_param_data use the same bit positions and have to change
 * together.
 */
#include "veltrix/rdm/mute_reply.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::rdm {

// The result is two bytes of flags, or eight when a binding UID follows. With managed_proxy and
// proxied set, the flags are 0x01 | 0x08, so the data starts with 0x00, 0x09.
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

// Does not report errors: data of any other length gives a default MuteReply. Discovery therefore
// still counts the unit as muted when its acknowledgement carries odd data.
MuteReply MuteReply::from_param_data(ByteView data) {
  MuteReply reply;
  if (data.size() != 2 && data.size() != 8) return reply;
  // The Control Field is sent high byte first, so the four flags are in the second byte. The first
  // byte and the upper four bits of this one are ignored.
  const std::uint8_t flags = data[1];
  reply.managed_proxy = flags & 0x01;
  reply.sub_devices = flags & 0x02;
  reply.boot_loader = flags & 0x04;
  reply.proxied = flags & 0x08;
  // The size check above guarantees the six bytes that this fixed-size subspan needs.
  if (data.size() == 8) reply.binding_uid = Uid::from_bytes(data.subspan<2, Uid::kWireSize>());
  return reply;
}

const json::Codec& json_codec(const MuteReply*) {
  // Built once, on the first call, and shared by later ones, so the reference returned stays
  // valid.
  static const auto record =
      json::Record<MuteReply>(
          "MuteReply",
          "What a responder says about itself when it acknowledges DISC_MUTE or\n"
          "DISC_UN_MUTE (§7.6): the Control Field flags and, from a device with\n"
          "more than one responder port, the UID of its primary port.\n"
          "\n"
          "These are the only facts a controller has about a device before it has\n"
          "asked it anything, and two of them matter at the bench. A device in\n"
          "boot-loader mode is one that will not run its show until it is\n"
          "re-flashed, whatever else the report goes on to say. A proxied one is\n"
          "being answered *for* by an in-line proxy — a splitter or gateway — so\n"
          "what the report reads may be the proxy's cached copy, not the fixture.")
          .field("managed_proxy", &MuteReply::managed_proxy,
                 "Bit 0: the responder is a managed proxy (§8.2.2) and may list the\n"
                 "devices it represents through PROXIED_DEVICES.")
          .field("sub_devices", &MuteReply::sub_devices,
                 "Bit 1: the responder has sub-devices (§9).")
          .field("boot_loader", &MuteReply::boot_loader,
                 "Bit 2: \"incapable of normal operation until receiving a firmware\n"
                 "upload\" (§7.6.1). Very limited RDM is expected in this state.")
          .field("proxied", &MuteReply::proxied,
                 "Bit 3: a proxy answered on behalf of this device (§8.2.1); the\n"
                 "reply did not come from the device itself.")
          .field("binding_uid", &MuteReply::binding_uid,
                 "The primary port's UID, present only on a device with several\n"
                 "responder ports (§7.6.2), so a controller can tell that two UIDs\n"
                 "are one box.");
  return record;
}

}  // namespace veltrix::rdm
