#pragma once
// RdmPacket: one E1.20 RDM message (request or response; not the
// DISC_UNIQUE_BRANCH reply, which has its own format) with its encoder and
// its checking decoder.
//
// Wire layout, multi-byte fields MSB first:
//   0 START 0xCC | 1 sub-START 0x01 | 2 message length (24 + PDL)
//   3 destination UID (6) | 9 source UID (6) | 15 TN | 16 port ID / response type
//   17 message count | 18 sub-device (2) | 20 command class | 21 PID (2) | 23 PDL
//   24 parameter data (PDL) | 24+PDL checksum (2): 16-bit sum of bytes 0..23+PDL
//
//   RdmPacket get{.destination = unit, .source = me, .transaction_number = 5,
//                 .port_id_or_response_type = 1, .command_class = CommandClass::GetCommand,
//                 .pid = 0x0060};
//   auto bytes = get.encode();              // Result<std::vector<uint8_t>, PacketError>
//   auto reply = RdmPacket::decode(wire);   // Result<RdmPacket, PacketError>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/nack_reason.hpp"
#include "veltrix/rdm/packet_error.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::rdm {

// The command classes of E1.20. A packet may hold any byte here (encode sends
// it unchanged); decode accepts only these six.
enum class CommandClass : std::uint8_t {
  DiscoveryCommand = 0x10,
  DiscoveryCommandResponse = 0x11,
  GetCommand = 0x20,
  GetCommandResponse = 0x21,
  SetCommand = 0x30,
  SetCommandResponse = 0x31,
};

// True for the six classes above.
bool is_known_command_class(std::uint8_t command_class);
// True for the three response classes (0x11, 0x21, 0x31).
constexpr bool is_response(CommandClass cc) {
  return cc == CommandClass::DiscoveryCommandResponse || cc == CommandClass::GetCommandResponse ||
         cc == CommandClass::SetCommandResponse;
}

// The response type byte of a response. ACK_TIMER_HI_RES counts its estimate
// in milliseconds instead of tenths of a second.
enum class ResponseType : std::uint8_t {
  Ack = 0x00,
  AckTimer = 0x01,
  NackReason = 0x02,
  AckOverflow = 0x03,
  AckTimerHiRes = 0x04,
};

// The 16-bit sum of `bytes`, as the RDM checksum is computed.
std::uint16_t rdm_checksum(std::span<const std::uint8_t> bytes);

struct RdmPacket {
  static constexpr std::uint8_t kStartCode = 0xCC;
  static constexpr std::uint8_t kSubStartCode = 0x01;
  static constexpr std::size_t kHeaderSize = 24;  // START code up to and including PDL
  static constexpr std::size_t kMinSize = 26;     // header + checksum
  static constexpr std::size_t kMaxParamData = 231;
  static constexpr std::size_t kMaxSize = kMinSize + kMaxParamData;

  Uid destination{};
  Uid source{};
  std::uint8_t transaction_number = 0;
  // The port ID in a request, the response type in a response.
  std::uint8_t port_id_or_response_type = 0;
  // Queued messages in a response; 0 in requests.
  std::uint8_t message_count = 0;
  std::uint16_t sub_device = 0;  // 0: the root device
  CommandClass command_class = CommandClass::GetCommand;
  std::uint16_t pid = 0;
  // 0 to 231 bytes on the wire; a reassembled ACK_OVERFLOW reply holds more.
  std::vector<std::uint8_t> parameter_data{};

  ResponseType response_type() const { return static_cast<ResponseType>(port_id_or_response_type); }

  // The encoded message, 26 + PDL bytes. Fails only with ParamDataTooLong;
  // nothing else is checked.
  Result<std::vector<std::uint8_t>, PacketError> encode() const;

  // Decodes one message, checking it in this order: TooShort, BadStartCode,
  // LengthTooSmall, Truncated, PdlMismatch, Checksum, UnknownCommandClass.
  // Bytes after the checksum are ignored.
  static Result<RdmPacket, PacketError> decode(std::span<const std::uint8_t> bytes);
  // As decode; with verify_checksum false the checksum is neither computed nor
  // checked (for recorded or damaged bytes), every other check stays.
  static Result<RdmPacket, PacketError> decode_inner(std::span<const std::uint8_t> bytes,
                                                     bool verify_checksum);

  // The reason of a NACK: present only for a response class, response type
  // NACK_REASON and exactly 2 bytes of parameter data.
  std::optional<NackReason> nack_reason() const;

  friend bool operator==(const RdmPacket&, const RdmPacket&) = default;
};

}  // namespace veltrix::rdm
