/*
 * Builds the three discovery requests and converts a UID to and from the special
 * DISC_UNIQUE_BRANCH reply, which is not a normal RDM packet. The requests share one header
 * builder and differ in PID, destination and data. The encoder and decoder mirror each other, so a
 * change to the byte layout has to be made in both.
 */
#include "veltrix/rdm/discovery_message.hpp"

namespace veltrix::rdm {

namespace {

RdmPacket discovery_packet(const Uid& source, std::uint8_t tn, const Uid& destination,
                           std::uint16_t pid) {
  RdmPacket packet;
  packet.destination = destination;
  packet.source = source;
  packet.transaction_number = tn;
  packet.port_id_or_response_type = 1;
  packet.message_count = 0;
  packet.sub_device = 0;
  packet.command_class = CommandClass::DiscoveryCommand;
  packet.pid = pid;
  return packet;
}

}  // namespace

// Broadcast, because the units in the range are not known yet. The data is the lower bound
// followed by the upper bound, six bytes each.
RdmPacket unique_branch_request(const Uid& source, std::uint8_t transaction_number,
                                const Uid& lower, const Uid& upper) {
  RdmPacket packet =
      discovery_packet(source, transaction_number, Uid::broadcast(), pid::kDiscUniqueBranch);
  const auto low = lower.to_bytes();
  const auto high = upper.to_bytes();
  packet.parameter_data.assign(low.begin(), low.end());
  packet.parameter_data.insert(packet.parameter_data.end(), high.begin(), high.end());
  return packet;
}

RdmPacket mute_request(const Uid& source, std::uint8_t transaction_number, const Uid& destination) {
  return discovery_packet(source, transaction_number, destination, pid::kDiscMute);
}

RdmPacket un_mute_request(const Uid& source, std::uint8_t transaction_number,
                          const Uid& destination) {
  return discovery_packet(source, transaction_number, destination, pid::kDiscUnMute);
}

std::array<std::uint8_t, 24> encode_discovery_response(const Uid& uid) {
  std::array<std::uint8_t, 24> out{};
  for (std::size_t i = 0; i < 7; ++i) out[i] = 0xFE;
  out[7] = 0xAA;
  const auto bytes = uid.to_bytes();
  std::uint16_t sum = 0;
  for (std::size_t k = 0; k < 6; ++k) {
    // Each byte is sent twice, with the odd bits forced to 1 and then the even bits. For 0x12 that
    // gives 0xBA and 0x57, and 0xBA & 0x57 gives 0x12 back.
    out[8 + 2 * k] = bytes[k] | 0xAA;
    out[9 + 2 * k] = bytes[k] | 0x55;
    // The checksum covers the twelve encoded bytes, not the six UID bytes.
    sum = static_cast<std::uint16_t>(sum + out[8 + 2 * k] + out[9 + 2 * k]);
  }
  const std::uint8_t high = sum >> 8;
  const std::uint8_t low = sum & 0xFF;
  out[20] = high | 0xAA;
  out[21] = high | 0x55;
  out[22] = low | 0xAA;
  out[23] = low | 0x55;
  return out;
}

// Accepts any number of leading 0xFE bytes, even none, since the start of the preamble can be
// lost. Bytes after the sixteen encoded ones are ignored.
std::optional<Uid> decode_discovery_response(ByteView reply) {
  std::size_t at = 0;
  while (at < reply.size() && reply[at] == 0xFE) ++at;
  if (at >= reply.size() || reply[at] != 0xAA) return std::nullopt;
  ++at;
  if (reply.size() - at < 16) return std::nullopt;
  const ByteView e = reply.subspan(at, 16);
  std::array<std::uint8_t, 6> bytes{};
  std::uint16_t sum = 0;
  for (std::size_t k = 0; k < 6; ++k) {
    bytes[k] = e[2 * k] & e[2 * k + 1];
    sum = static_cast<std::uint16_t>(sum + e[2 * k] + e[2 * k + 1]);
  }
  const std::uint16_t checksum =
      static_cast<std::uint16_t>(((e[12] & e[13]) << 8) | (e[14] & e[15]));
  // Overlapping replies usually fail here, which Search takes as a collision.
  if (checksum != sum) return std::nullopt;
  return Uid::from_bytes(bytes);
}

}  // namespace veltrix::rdm
