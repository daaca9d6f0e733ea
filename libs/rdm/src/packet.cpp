#include "veltrix/rdm/packet.hpp"

namespace veltrix::rdm {

namespace {

constexpr std::uint16_t be16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

}  // namespace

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
  if (pdl > kMaxParamData) return PacketError::param_data_too_long(pdl);

  std::vector<std::uint8_t> out;
  out.reserve(kMinSize + pdl);
  out.push_back(kStartCode);
  out.push_back(kSubStartCode);
  out.push_back(static_cast<std::uint8_t>(kHeaderSize + pdl));
  const auto dst = destination.to_bytes();
  out.insert(out.end(), dst.begin(), dst.end());
  const auto src = source.to_bytes();
  out.insert(out.end(), src.begin(), src.end());
  out.push_back(transaction_number);
  out.push_back(port_id_or_response_type);
  out.push_back(message_count);
  out.push_back(static_cast<std::uint8_t>(sub_device >> 8));
  out.push_back(static_cast<std::uint8_t>(sub_device));
  out.push_back(static_cast<std::uint8_t>(command_class));
  out.push_back(static_cast<std::uint8_t>(pid >> 8));
  out.push_back(static_cast<std::uint8_t>(pid));
  out.push_back(static_cast<std::uint8_t>(pdl));
  out.insert(out.end(), parameter_data.begin(), parameter_data.end());
  const std::uint16_t sum = rdm_checksum(out);
  out.push_back(static_cast<std::uint8_t>(sum >> 8));
  out.push_back(static_cast<std::uint8_t>(sum));
  return out;
}

Result<RdmPacket, PacketError> RdmPacket::decode(std::span<const std::uint8_t> bytes) {
  return decode_inner(bytes, true);
}

Result<RdmPacket, PacketError> RdmPacket::decode_inner(std::span<const std::uint8_t> bytes,
                                                       bool verify_checksum) {
  const std::size_t n = bytes.size();
  if (n < kMinSize) return PacketError::too_short(n);
  if (bytes[0] != kStartCode) return PacketError::bad_start_code(bytes[0]);
  if (bytes[1] != kSubStartCode) return PacketError::bad_start_code(bytes[1]);
  const std::uint8_t length = bytes[2];
  if (length < kHeaderSize) return PacketError::length_too_small(length);
  if (n < std::size_t{length} + 2) return PacketError::truncated(length, n);
  const std::uint8_t pdl = bytes[23];
  if (std::size_t{pdl} + kHeaderSize != length) return PacketError::pdl_mismatch(pdl, length);
  if (verify_checksum) {
    const std::uint16_t computed = rdm_checksum(bytes.first(length));
    const std::uint16_t found = be16(&bytes[length]);
    if (computed != found) return PacketError::checksum(computed, found);
  }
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
  p.parameter_data.assign(data.begin(), data.end());
  return p;
}

std::optional<NackReason> RdmPacket::nack_reason() const {
  if (!is_response(command_class) || response_type() != ResponseType::NackReason ||
      parameter_data.size() != 2) {
    return std::nullopt;
  }
  return NackReason(be16(parameter_data.data()));
}

}  // namespace veltrix::rdm
