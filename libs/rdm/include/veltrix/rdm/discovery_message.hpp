#pragma once
// The discovery messages: the DISC_UNIQUE_BRANCH request with the encoded-UID
// reply responders send to it, and DISC_MUTE / DISC_UN_MUTE. Every message is
// a DISCOVERY_COMMAND (0x10) with sub-device 0, port ID 1 and message count 0.

#include <array>
#include <cstdint>
#include <optional>

#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/transport.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::rdm {

// DISC_UNIQUE_BRANCH to FFFF:FFFFFFFF asking the responders in [lower, upper]
// to answer; its 12 bytes of data are the two UIDs, big-endian.
RdmPacket unique_branch_request(const Uid& source, std::uint8_t transaction_number,
                                const Uid& lower, const Uid& upper);
// DISC_MUTE to `destination`.
RdmPacket mute_request(const Uid& source, std::uint8_t transaction_number, const Uid& destination);
// DISC_UN_MUTE to `destination` (FFFF:FFFFFFFF for every responder).
RdmPacket un_mute_request(const Uid& source, std::uint8_t transaction_number,
                          const Uid& destination);

// The 24-byte reply a responder sends to DISC_UNIQUE_BRANCH: seven 0xFE, 0xAA,
// each UID byte as (byte | 0xAA, byte | 0x55), then the 16-bit sum of those
// twelve bytes encoded the same way.
std::array<std::uint8_t, 24> encode_discovery_response(const Uid& uid);

// Reads a DISC_UNIQUE_BRANCH reply: any number of 0xFE, 0xAA, then at least 16
// bytes (more are ignored) whose checksum must hold. Nothing for anything
// else: an empty reply, a collision, a truncated or corrupt one.
std::optional<Uid> decode_discovery_response(ByteView reply);

}  // namespace veltrix::rdm
