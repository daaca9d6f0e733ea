/*
 * Converts RdmPacket to and from its wire bytes: a fixed header, the parameter data and a 16-bit
 * checksum. Multi-byte fields are sent high byte first. encode and decode_inner each spell out the
 * same byte offsets, so a layout change has to be made in both.
 */
#include "veltrix/rdm/packet.hpp"

namespace veltrix::rdm {

namespace {

// Reads two bytes, so the caller must have checked that both exist; 0x01, 0x2C gives 300.
constexpr std::uint16_t be16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

}  // namespace

// decode_inner relies on this before casting the byte to CommandClass, so a new class has to be
// listed here to be accepted.
bool is_known_command_class(std::uint8_t cc) {
  switch (cc) {
    case 0x10:
    case 0x11:
    case 0x20:
    case 0x21:
    case 0x30:
    case 0x31:
      return true;
    default:
      return false;
  }
}

std::uint16_t rdm_checksum(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  for (std::uint8_t b : bytes) sum += b;
  return static_cast<std::uint16_t>(sum);
}

Result<std::vector<std::uint8_t>, PacketError> RdmPacket::encode() const {
  const std::size_t pdl = parameter_data.size();
  // Has to come first, because the lengths are narrowed to single bytes below.
  if (pdl > kMaxParamData) return PacketError::param_data_too_long(pdl);

  // Allocated once and written through a pointer; the checksum of the header
  // is summed from the fields rather than read back from the bytes. Only the
  // header and the checksum are zero filled, each of a size known here (a
  // few stores), the parameter data copied between them.
  std::vector<std::uint8_t> out;
  if (pdl == 0) {
    out.resize(kMinSize);
  } else {
    out.reserve(kMinSize + pdl);
    out.resize(kHeaderSize);
    out.insert(out.end(), parameter_data.begin(), parameter_data.end());
    // Room for the checksum, filled in at the end.
    out.insert(out.end(), {0, 0});
  }
  std::uint8_t* p = out.data();
  // Counts from the start code to the end of the data, without the two checksum bytes.
  const auto length = static_cast<std::uint8_t>(kHeaderSize + pdl);
  p[0] = kStartCode;
  p[1] = kSubStartCode;
  p[2] = length;
  destination.write_to(p + 3);
  source.write_to(p + 9);
  p[15] = transaction_number;
  p[16] = port_id_or_response_type;
  p[17] = message_count;
  p[18] = static_cast<std::uint8_t>(sub_device >> 8);
  p[19] = static_cast<std::uint8_t>(sub_device);
  p[20] = static_cast<std::uint8_t>(command_class);
  p[21] = static_cast<std::uint8_t>(pid >> 8);
  p[22] = static_cast<std::uint8_t>(pid);
  p[23] = static_cast<std::uint8_t>(pdl);
  // Adds up the six bytes that write_to puts on the wire. Manufacturer 0x1234 with device
  // 0x01020304 gives 18 + 52 + 1 + 2 + 3 + 4 = 80.
  const auto uid_sum = [](const Uid& u) {
    return (u.manufacturer_id >> 8) + (u.manufacturer_id & 0xFFu) + (u.device_id >> 24) +
           ((u.device_id >> 16) & 0xFFu) + ((u.device_id >> 8) & 0xFFu) + (u.device_id & 0xFFu);
  };
  // Must include each header byte written above; a field added there but not here would make
  // receivers reject the packet.
  unsigned sum = kStartCode + kSubStartCode + length + uid_sum(destination) + uid_sum(source) +
                 transaction_number + port_id_or_response_type + message_count +
                 (sub_device >> 8) + (sub_device & 0xFFu) +
                 static_cast<unsigned>(command_class) + (pid >> 8) + (pid & 0xFFu) +
                 static_cast<unsigned>(pdl);
  if (pdl != 0) sum += rdm_checksum(parameter_data);
  p[kHeaderSize + pdl] = static_cast<std::uint8_t>(sum >> 8);
  p[kHeaderSize + pdl + 1] = static_cast<std::uint8_t>(sum);
  return out;
}

Result<RdmPacket, PacketError> RdmPacket::decode(std::span<const std::uint8_t> bytes) {
  return decode_inner(bytes, true);
}

// The checks run from the outside in, so that each read is covered by an earlier length check.
// With verify_checksum false the two checksum bytes must still be present but are not compared.
Result<RdmPacket, PacketError> RdmPacket::decode_inner(std::span<const std::uint8_t> bytes,
                                                       bool verify_checksum) {
  const std::size_t n = bytes.size();
  if (n < kMinSize) return PacketError::too_short(n);
  if (bytes[0] != kStartCode) return PacketError::bad_start_code(bytes[0]);
  if (bytes[1] != kSubStartCode) return PacketError::bad_start_code(bytes[1]);
  const std::uint8_t length = bytes[2];
  if (length < kHeaderSize) return PacketError::length_too_small(length);
  // Bytes beyond the checksum are allowed and ignored.
  if (n < std::size_t{length} + 2) return PacketError::truncated(length, n);
  const std::uint8_t pdl = bytes[23];
  // The packet states its length twice, and both must agree before the data is cut out below.
  if (std::size_t{pdl} + kHeaderSize != length) return PacketError::pdl_mismatch(pdl, length);
  if (verify_checksum) {
    const std::uint16_t computed = rdm_checksum(bytes.first(length));
    const std::uint16_t found = be16(&bytes[length]);
    if (computed != found) return PacketError::checksum(computed, found);
  }
  // Checked after the checksum, so when that is verified, a class byte damaged on the way is
  // normally reported as a checksum error.
  if (!is_known_command_class(bytes[20])) return PacketError::unknown_command_class(bytes[20]);

  RdmPacket p;
  p.destination = Uid::from_bytes(bytes.subspan<3, Uid::kWireSize>());
  p.source = Uid::from_bytes(bytes.subspan<9, Uid::kWireSize>());
  p.transaction_number = bytes[15];
  p.port_id_or_response_type = bytes[16];
  p.message_count = bytes[17];
  p.sub_device = be16(&bytes[18]);
  p.command_class = static_cast<CommandClass>(bytes[20]);
  p.pid = be16(&bytes[21]);
  const auto data = bytes.subspan(kHeaderSize, pdl);
  // Copies the data, so the packet does not depend on the receive buffer afterwards.
  p.parameter_data.assign(data.begin(), data.end());
  return p;
}

// Gives a reason only for a response of type NackReason with exactly two data bytes. An empty
// result can therefore also mean a NACK whose data has the wrong size.
std::optional<NackReason> RdmPacket::nack_reason() const {
  if (!is_response(command_class) || response_type() != ResponseType::NackReason ||
      parameter_data.size() != 2) {
    return std::nullopt;
  }
  return NackReason(be16(parameter_data.data()));
}

}  // namespace veltrix::rdm
