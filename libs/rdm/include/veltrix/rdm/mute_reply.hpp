#pragma once
// MuteReply: what a responder says about itself when it acknowledges
// DISC_MUTE or DISC_UN_MUTE: the Control Field flags and, from a device with
// several responder ports, the UID of its primary port.

#include <optional>

#include "veltrix/json/codec.hpp"
#include "veltrix/rdm/transport.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::rdm {

struct MuteReply {
  bool managed_proxy = false;  // Control Field bit 0
  bool sub_devices = false;    // bit 1
  bool boot_loader = false;    // bit 2
  bool proxied = false;        // bit 3: a proxy answered on behalf of the device
  std::optional<Uid> binding_uid;

  // The parameter data of a mute acknowledgement: the Control Field (2 bytes,
  // big-endian), then the binding UID when present; 2 or 8 bytes.
  Bytes encode() const;
  // Reads an acknowledgement's parameter data: 8 bytes give the flags and the
  // binding UID, 2 bytes the flags; any other length reads as no flags and no
  // binding UID. Never fails.
  static MuteReply from_param_data(ByteView data);

  friend bool operator==(const MuteReply&, const MuteReply&) = default;
};

// JSON form: {"managed_proxy", "sub_devices", "boot_loader", "proxied",
// "binding_uid"} in that order, binding_uid always written (null when
// absent); also read from an array of the five values. An absent mute reply
// (std::optional) is null.
const json::Codec& json_codec(const MuteReply*);

}  // namespace veltrix::rdm
