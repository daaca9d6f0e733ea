#pragma once
// The Art-Net 4 packets the bench exchanges with nodes (protocol revision 14):
// one record per packet kind, its encoder and its reader, and Packet::decode,
// which classifies any datagram. Pure: no I/O, no state.
//
//   auto packet = Packet::decode(datagram);        // Result<Packet, DecodeError>
//   if (packet) if (auto* rdm = packet->as<ArtRdm>()) use(rdm->rdm_packet());
//   Bytes poll = ArtPoll{}.encode();
//
// Common layout: bytes 0-7 "Art-Net\0", 8-9 OpCode (little-endian), 10-11
// ProtVer (big-endian, written 14, read and kept unchecked). A Port-Address
// travels as Net (bits 14-8) and a low byte; a received Net's top bit is
// dropped. Other multi-byte numbers are big-endian unless noted.

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "veltrix/artnet/decode_error.hpp"
#include "veltrix/artnet/encode_error.hpp"
#include "veltrix/artnet/poll_reply.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::artnet {

inline constexpr std::uint16_t kProtVer = 14;
inline constexpr std::size_t kHeaderSize = 10;

namespace opcode {
inline constexpr std::uint16_t kPoll = 0x2000;
inline constexpr std::uint16_t kPollReply = 0x2100;
inline constexpr std::uint16_t kDmx = 0x5000;
inline constexpr std::uint16_t kTodRequest = 0x8000;
inline constexpr std::uint16_t kTodData = 0x8100;
inline constexpr std::uint16_t kTodControl = 0x8200;
inline constexpr std::uint16_t kRdm = 0x8300;
inline constexpr std::uint16_t kRdmSub = 0x8400;
}  // namespace opcode

// A buffer with room for `length` bytes holding the 10-byte header.
Bytes header(std::uint16_t opcode, std::size_t length);

// ArtPoll (22 bytes written, read from 14; fields past the end read as zero).
struct ArtPoll {
  static constexpr std::size_t kMinSize = 14;
  std::uint16_t prot_ver = kProtVer;
  std::uint8_t flags = 0;
  std::uint8_t diag_priority = 0;
  std::uint16_t target_port_address_top = 0;
  std::uint16_t target_port_address_bottom = 0;
  std::uint16_t esta_man = 0;
  std::uint16_t oem = 0;

  Bytes encode() const;
  static ArtPoll decode_body(ByteView datagram);
  friend bool operator==(const ArtPoll&, const ArtPoll&) = default;
};

// ArtDmx (18 + n bytes): 12 Sequence | 13 Physical | 14 SubUni | 15 Net | 16 Length | 18 data.
struct ArtDmx {
  static constexpr std::size_t kMinSize = 18;
  static constexpr std::size_t kMaxSlots = 512;
  Bytes data{};
  std::uint16_t prot_ver = kProtVer;
  rdm::PortAddress port_address{};
  std::uint8_t sequence = 0;
  std::uint8_t physical = 0;

  // What the bench sends: the levels (1 to 512 of them, else DmxLength), one
  // zero slot appended to an odd count, sequence and physical 0.
  static Result<ArtDmx, EncodeError> create(rdm::PortAddress address, ByteView levels);
  // The datagram of `create(address, levels)->encode()` written into `out`,
  // which keeps its capacity: a frame sent again and again allocates nothing.
  static Status<EncodeError> encode_into(Bytes& out, rdm::PortAddress address, ByteView levels);
  // Writes at most the first 512 bytes of `data`; Length is the number written.
  Bytes encode() const;
  // Data: Length bytes from byte 18, at most 512 and at most what arrived.
  static ArtDmx decode_body(ByteView datagram);
  friend bool operator==(const ArtDmx&, const ArtDmx&) = default;
};

// ArtTodRequest (56 bytes): 21 Net | 22 Command (0, TodFull; not read) | 23 AdCount | 24 Address[32].
struct ArtTodRequest {
  static constexpr std::size_t kMinSize = 24;
  static constexpr std::size_t kMaxAddresses = 32;
  std::vector<rdm::PortAddress> addresses{};
  std::uint16_t prot_ver = kProtVer;

  // TooManyAddresses above 32; MixedNets when the Nets differ.
  Result<Bytes, EncodeError> encode() const;
  // AdCount capped at 32; Malformed when the addresses run past the datagram.
  static Result<ArtTodRequest, DecodeError> decode_body(ByteView datagram);
  friend bool operator==(const ArtTodRequest&, const ArtTodRequest&) = default;
};

// The CommandResponse of ArtTodData; any other byte is carried unchanged.
enum class TodResponse : std::uint8_t { TodFull = 0x00, TodNak = 0xFF };

// ArtTodData (28 + 6n bytes): 12 RdmVer | 13 Port | 20 BindIndex | 21 Net
// | 22 CommandResponse | 23 Address | 24 UidTotal | 26 BlockCount | 27 UidCount | 28 UIDs.
struct ArtTodData {
  static constexpr std::size_t kMinSize = 28;
  static constexpr std::size_t kMaxUids = 255;
  std::vector<rdm::Uid> uids{};
  TodResponse command_response = TodResponse::TodFull;
  rdm::PortAddress port_address{};
  std::uint16_t prot_ver = kProtVer;
  std::uint16_t uid_total = 0;
  std::uint8_t rdm_ver = 1;
  std::uint8_t port = 0;
  std::uint8_t bind_index = 0;
  std::uint8_t block_count = 0;

  // TooManyUids above 255.
  Result<Bytes, EncodeError> encode() const;
  // Malformed when UidCount runs past the datagram; later bytes ignored.
  static Result<ArtTodData, DecodeError> decode_body(ByteView datagram);
  friend bool operator==(const ArtTodData&, const ArtTodData&) = default;
};

// The Command of ArtTodControl; any other byte is carried unchanged.
enum class TodCommand : std::uint8_t { AtcNone = 0, AtcFlush = 1, AtcEnd = 2, AtcIncOn = 3, AtcIncOff = 4 };

// ArtTodControl (24 bytes): 21 Net | 22 Command | 23 Address.
struct ArtTodControl {
  static constexpr std::size_t kMinSize = 24;
  TodCommand command = TodCommand::AtcNone;
  std::uint16_t prot_ver = kProtVer;
  rdm::PortAddress port_address{};

  Bytes encode() const;
  static ArtTodControl decode_body(ByteView datagram);
  friend bool operator==(const ArtTodControl&, const ArtTodControl&) = default;
};

// ArtRdm (24 + n bytes): 12 RdmVer | 19 FifoAvail | 20 FifoMax | 21 Net
// | 22 Command (0 ArProcess) | 23 Address | 24 RDM data.
struct ArtRdm {
  static constexpr std::size_t kMinSize = 24;
  Bytes data{};  // the RDM message as carried, with or without its 0xCC
  std::uint16_t prot_ver = kProtVer;
  rdm::PortAddress port_address{};
  std::uint8_t rdm_ver = 1;
  std::uint8_t fifo_avail = 0;
  std::uint8_t fifo_max = 0;
  std::uint8_t command = 0;

  // The RDM message with its START code: `data` when it begins with 0xCC,
  // else 0xCC followed by `data`.
  Bytes rdm_packet() const;
  Bytes encode() const;
  static ArtRdm decode_body(ByteView datagram);
  friend bool operator==(const ArtRdm&, const ArtRdm&) = default;
};

// ArtRdmSub (read only): 12 RdmVer | 14 UID | 21 CommandClass | 22 ParameterId
// | 24 SubDevice | 26 SubCount | 32 data words.
struct ArtRdmSub {
  static constexpr std::size_t kMinSize = 32;
  std::vector<std::uint16_t> words{};
  rdm::Uid uid{};
  std::uint16_t prot_ver = 0;
  std::uint16_t parameter_id = 0;
  std::uint16_t sub_device = 0;
  std::uint16_t sub_count = 0;
  std::uint8_t rdm_ver = 0;
  std::uint8_t command_class = 0;

  // Malformed when SubCount is zero or its words run past the datagram.
  static Result<ArtRdmSub, DecodeError> decode_body(ByteView datagram);
  friend bool operator==(const ArtRdmSub&, const ArtRdmSub&) = default;
};

// A packet kind the bench does not read, by its OpCode.
struct OtherPacket {
  std::uint16_t opcode = 0;
  friend bool operator==(const OtherPacket&, const OtherPacket&) = default;
};

// One decoded datagram.
struct Packet {
  std::variant<ArtPoll, ArtPollReply, ArtDmx, ArtTodRequest, ArtTodData, ArtTodControl, ArtRdm,
               ArtRdmSub, OtherPacket>
      body;

  // Checks the header, picks the kind by OpCode, checks the kind's minimum
  // length and reads the record. An unknown OpCode is OtherPacket, not an error.
  static Result<Packet, DecodeError> decode(ByteView datagram);

  template <class T>
  const T* as() const {
    return std::get_if<T>(&body);
  }

  friend bool operator==(const Packet&, const Packet&) = default;
};

}  // namespace veltrix::artnet
