/*
 * Tests the RDM packet codec in both directions. One hand-written GET message is the reference:
 * encoding must produce it, and the decoding tests damage copies of it to provoke one error at a
 * time. A second, deliberately simple encoder in the test cross-checks encode() over thousands of
 * random packets. Edits that should get past the checksum test have to go through fix_checksum()
 * last, since any changed byte alters the sum.
 */
#include "veltrix/rdm/packet.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace packet_test {

using veltrix::rdm::CommandClass;
using veltrix::rdm::NackReason;
using veltrix::rdm::PacketError;
using veltrix::rdm::RdmPacket;
using veltrix::rdm::Uid;
using Bytes = std::vector<std::uint8_t>;

// GET DEVICE_INFO from 7FF1:00000001 to 0001:00000002, TN 5, port 1.
RdmPacket device_info_get() {
  // Message count, sub-device and parameter data are left to their defaults, which the reference
  // bytes below expect to be zero and empty.
  return RdmPacket{.destination = {0x0001, 0x00000002},
                   .source = {0x7FF1, 0x00000001},
                   .transaction_number = 5,
                   .port_id_or_response_type = 1,
                   .command_class = CommandClass::GetCommand,
                   .pid = 0x0060};
}

// The 24 bytes before the checksum, the START code included, add up to 735, which is 0x02DF and is
// sent high byte first.
const Bytes kDeviceInfoGet = {
    0xCC, 0x01, 0x18,                    // START, sub-START, message length 24
    0x00, 0x01, 0x00, 0x00, 0x00, 0x02,  // destination 0001:00000002
    0x7F, 0xF1, 0x00, 0x00, 0x00, 0x01,  // source 7FF1:00000001
    0x05, 0x01, 0x00,                    // TN, port ID, message count
    0x00, 0x00,                          // sub-device 0
    0x20, 0x00, 0x60, 0x00,              // GET_COMMAND, DEVICE_INFO, PDL 0
    0x02, 0xDF,                          // checksum
};

// Re-seals a hand-edited message so that only the intended fault remains.
void fix_checksum(Bytes& b) {
  // The checksum's place follows from the length byte, not from the buffer's size, so b must hold
  // at least b[2] + 2 bytes. Call this before appending any trailing bytes or after, but only once
  // b[2] is final.
  const std::size_t len = b[2];
  const auto sum = veltrix::rdm::rdm_checksum(std::span(b).first(len));
  b[len] = static_cast<std::uint8_t>(sum >> 8);
  b[len + 1] = static_cast<std::uint8_t>(sum);
}

TEST(RdmPacket, EncodesTheGoldenGet) {
  auto bytes = device_info_get().encode();
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, kDeviceInfoGet);
  auto back = RdmPacket::decode(*bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, device_info_get());
}

TEST(RdmPacket, ParameterDataUpToTheMaximum) {
  RdmPacket p = device_info_get();
  p.command_class = CommandClass::GetCommandResponse;
  p.message_count = 3;
  p.sub_device = 0x0203;
  // 231 is the most that fits: with the 24-byte header the length byte reaches 255, and the two
  // checksum bytes, which it does not count, bring the whole to 257.
  p.parameter_data.assign(231, 0xFF);
  auto bytes = p.encode();
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 257u);
  EXPECT_EQ((*bytes)[2], 255);
  EXPECT_EQ((*bytes)[23], 231);
  auto back = RdmPacket::decode(*bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, p);

  // One more byte would need a message length of 256, which a single byte cannot hold, so encode()
  // has to refuse it instead of wrapping to 0.
  p.parameter_data.push_back(0);
  auto too_long = p.encode();
  ASSERT_FALSE(too_long);
  EXPECT_EQ(too_long.error(), PacketError::param_data_too_long(232));
  EXPECT_EQ(too_long.error().message(), "parameter data is 232 bytes, maximum is 231");
}

TEST(RdmPacket, EncodeSendsAnyCommandClassUnchanged) {
  RdmPacket p = device_info_get();
  // 0x22 is a class that decode() rejects, so this packet can be sent but not read back; the test
  // therefore looks at the raw byte at offset 20 instead of doing a round trip.
  p.command_class = static_cast<CommandClass>(0x22);
  auto bytes = p.encode();
  ASSERT_TRUE(bytes);
  EXPECT_EQ((*bytes)[20], 0x22);
}

// The message laid out field by field as the wire format reads, with the
// checksum summed over the bytes themselves.
Bytes plain_encoding(const RdmPacket& p) {
  // The cast is lossless only up to 231 bytes of parameter data. There is no check here, so
  // callers have to stay within that limit.
  Bytes out = {RdmPacket::kStartCode, RdmPacket::kSubStartCode,
               static_cast<std::uint8_t>(RdmPacket::kHeaderSize + p.parameter_data.size())};
  for (const Uid& u : {p.destination, p.source}) {
    const auto b = u.to_bytes();
    out.insert(out.end(), b.begin(), b.end());
  }
  out.insert(out.end(), {p.transaction_number, p.port_id_or_response_type, p.message_count,
                         static_cast<std::uint8_t>(p.sub_device >> 8),
                         static_cast<std::uint8_t>(p.sub_device),
                         static_cast<std::uint8_t>(p.command_class),
                         static_cast<std::uint8_t>(p.pid >> 8), static_cast<std::uint8_t>(p.pid),
                         static_cast<std::uint8_t>(p.parameter_data.size())});
  out.insert(out.end(), p.parameter_data.begin(), p.parameter_data.end());
  // Summed over all of out, so it has to run after the last data byte is added and before the
  // checksum's own bytes are.
  const auto sum = veltrix::rdm::rdm_checksum(out);
  out.push_back(static_cast<std::uint8_t>(sum >> 8));
  out.push_back(static_cast<std::uint8_t>(sum));
  return out;
}

TEST(RdmPacket, EncodingIsThePlainLayoutOverARandomCorpus) {
  // The fixed seed gives the same packets on every run, so a failure can be reproduced.
  std::mt19937_64 rng(160);
  const auto byte = [&] { return static_cast<std::uint8_t>(rng()); };
  // All-ones fields and full parameter data reach the checksum's top.
  std::vector<RdmPacket> packets = {device_info_get(),
                                    RdmPacket{.destination = Uid::broadcast(),
                                              .source = Uid::broadcast(),
                                              .transaction_number = 0xFF,
                                              .port_id_or_response_type = 0xFF,
                                              .message_count = 0xFF,
                                              .sub_device = 0xFFFF,
                                              .command_class = static_cast<CommandClass>(0xFF),
                                              .pid = 0xFFFF,
                                              .parameter_data = Bytes(231, 0xFF)}};
  for (int i = 0; i < 5000; ++i) {
    // Initialisers in braces are evaluated left to right, so the random values land in the same
    // fields whatever the compiler.
    RdmPacket p{.destination = {static_cast<std::uint16_t>(rng()), static_cast<std::uint32_t>(rng())},
                .source = {static_cast<std::uint16_t>(rng()), static_cast<std::uint32_t>(rng())},
                .transaction_number = byte(),
                .port_id_or_response_type = byte(),
                .message_count = byte(),
                .sub_device = static_cast<std::uint16_t>(rng()),
                .command_class = static_cast<CommandClass>(byte()),
                .pid = static_cast<std::uint16_t>(rng())};
    // The remainder lies between 0 and 231, so no random packet exceeds the limit and encode()
    // must accept them all.
    p.parameter_data.resize(rng() % 232);
    for (auto& b : p.parameter_data) b = byte();
    packets.push_back(std::move(p));
  }
  for (const RdmPacket& p : packets) {
    SCOPED_TRACE(p.parameter_data.size());
    auto bytes = p.encode();
    ASSERT_TRUE(bytes);
    // For the all-ones packet the sum is 252 * 255 + 204 + 1 + 231 = 64696, or 0xFCB8: close to
    // the top of 16 bits, but without wrapping.
    ASSERT_EQ(*bytes, plain_encoding(p));
  }
}

// Many rows carry more than one fault, which fixes the order of the checks. A buffer under 26
// bytes is refused before its start codes are looked at, truncation is reported before a PDL
// mismatch, and a PDL mismatch before a bad checksum. Reordering the checks in the decoder changes
// which error comes out.
TEST(RdmPacket, DecodeRefusesBadMessagesWithTheFirstFault) {
  // Each edit works on its own copy, so the reference message stays intact for the rows that
  // follow.
  auto edited = [](auto edit) {
    Bytes b = kDeviceInfoGet;
    edit(b);
    return b;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    PacketError error;
    const char* sentence;
  };
  // The two damaged rows show which side of the error is which. Raising the stored low byte
  // changes what the packet says to 0x02E0; raising the transaction number at offset 15 from 5 to
  // 6 changes the computed sum instead. Length 30 needs 32 bytes with its checksum, so 31 are
  // still too few.
  const Case cases[] = {
      {"25 bytes", Bytes(25, 0xCC), PacketError::too_short(25), "packet too short: 25 bytes"},
      {"empty", Bytes{}, PacketError::too_short(0), "packet too short: 0 bytes"},
      {"START code", edited([](Bytes& b) { b[0] = 0x02; }), PacketError::bad_start_code(0x02),
       "bad start code 0x02 (expected 0xCC 0x01)"},
      {"sub-START code", edited([](Bytes& b) { b[1] = 0x02; }), PacketError::bad_start_code(0x02),
       "bad start code 0x02 (expected 0xCC 0x01)"},
      {"both start codes", edited([](Bytes& b) { b[0] = 0xAB, b[1] = 0x02; }),
       PacketError::bad_start_code(0xAB), "bad start code 0xAB (expected 0xCC 0x01)"},
      // The length byte is judged before the buffer's size is.
      {"length 23", edited([](Bytes& b) { b[2] = 23; }), PacketError::length_too_small(23),
       "message length 23 is below the 24-byte minimum"},
      {"length 0", edited([](Bytes& b) { b[2] = 0; }), PacketError::length_too_small(0),
       "message length 0 is below the 24-byte minimum"},
      {"length 40 in 30 bytes", edited([](Bytes& b) { b[2] = 40, b.resize(30); }),
       PacketError::truncated(40, 30),
       "message length 40 + checksum exceeds the 30 bytes available"},
      {"checksum cut short", edited([](Bytes& b) { b[2] = 30, b[23] = 6, b.resize(31); }),
       PacketError::truncated(30, 31),
       "message length 30 + checksum exceeds the 31 bytes available"},
      {"PDL 0 with length 26", edited([](Bytes& b) { b[2] = 26, b.resize(28); }),
       PacketError::pdl_mismatch(0, 26), "PDL 0 disagrees with message length 26"},
      {"PDL 4 with length 24", edited([](Bytes& b) { b[23] = 4; }),
       PacketError::pdl_mismatch(4, 24), "PDL 4 disagrees with message length 24"},
      {"PDL 255", edited([](Bytes& b) { b[23] = 255; }), PacketError::pdl_mismatch(255, 24),
       "PDL 255 disagrees with message length 24"},
      {"damaged checksum", edited([](Bytes& b) { b[25] = 0xE0; }),
       PacketError::checksum(0x02DF, 0x02E0),
       "checksum mismatch: computed 0x02DF, packet says 0x02E0"},
      {"damaged body", edited([](Bytes& b) { b[15] = 6; }), PacketError::checksum(0x02E0, 0x02DF),
       "checksum mismatch: computed 0x02E0, packet says 0x02DF"},
      {"command class 0x22", edited([](Bytes& b) { b[20] = 0x22, fix_checksum(b); }),
       PacketError::unknown_command_class(0x22), "unknown command class 0x22"},
      {"command class 0x00", edited([](Bytes& b) { b[20] = 0x00, fix_checksum(b); }),
       PacketError::unknown_command_class(0x00), "unknown command class 0x00"},
      // The checksum is checked before the command class.
      {"both", edited([](Bytes& b) { b[20] = 0x22; }), PacketError::checksum(0x02E1, 0x02DF),
       "checksum mismatch: computed 0x02E1, packet says 0x02DF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto decoded = RdmPacket::decode(c.bytes);
    ASSERT_FALSE(decoded);
    // The error value and its sentence are checked separately, so a wrong number and a wrong
    // wording show up as different failures.
    EXPECT_EQ(decoded.error(), c.error);
    EXPECT_EQ(decoded.error().message(), c.sentence);
  }
}

// Every cut-short copy of a full-size message is refused without reading past
// its end (each prefix is its own allocation, so the sanitizers see a stray read).
TEST(RdmPacket, EveryPrefixOfAMessageIsRefused) {
  RdmPacket p = device_info_get();
  p.parameter_data.assign(231, 0x5A);
  const Bytes full = *p.encode();
  for (std::size_t n = 0; n < full.size(); ++n) {
    const Bytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    // Checksum verification is off, so the refusal has to come from the length checks alone and
    // cannot be the by-product of a bad sum.
    auto decoded = RdmPacket::decode_inner(prefix, false);
    ASSERT_FALSE(decoded) << n;
    // 26 is the header plus the checksum. From there on the length byte can be read and says 255,
    // so even 256 bytes fall one short of the 257 needed.
    EXPECT_EQ(decoded.error(), n < 26 ? PacketError::too_short(n) : PacketError::truncated(255, n));
  }
  EXPECT_TRUE(RdmPacket::decode(full));
}

TEST(RdmPacket, DecodeInnerWithoutVerifyingSkipsOnlyTheChecksum) {
  Bytes damaged = kDeviceInfoGet;
  // Flipping every bit of the low checksum byte guarantees a mismatch while leaving the fields
  // themselves untouched.
  damaged[25] ^= 0xFF;
  EXPECT_FALSE(RdmPacket::decode(damaged));
  auto inner = RdmPacket::decode_inner(damaged, false);
  ASSERT_TRUE(inner);
  EXPECT_EQ(*inner, device_info_get());

  // The stored checksum is wrong here as well, yet the error must name the class, as that check
  // still runs.
  damaged[20] = 0x22;
  auto still_checked = RdmPacket::decode_inner(damaged, false);
  ASSERT_FALSE(still_checked);
  EXPECT_EQ(still_checked.error(), PacketError::unknown_command_class(0x22));
}

TEST(RdmPacket, DecodesEveryKnownClassAndIgnoresTrailingBytes) {
  for (std::uint8_t cc : {0x10, 0x11, 0x20, 0x21, 0x30, 0x31}) {
    SCOPED_TRACE(int{cc});
    Bytes b = kDeviceInfoGet;
    b[20] = cc;
    // Must follow the change of class, or decode() would stop at the checksum. The two bytes added
    // afterwards lie beyond the length of 24 and its checksum, so they must neither be summed nor
    // end up in the parameter data.
    fix_checksum(b);
    b.insert(b.end(), {0xDE, 0xAD});
    auto decoded = RdmPacket::decode(b);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->command_class, static_cast<CommandClass>(cc));
    EXPECT_TRUE(decoded->parameter_data.empty());
  }
}

TEST(RdmPacket, NackReason) {
  // Builds a message from just the three things that decide the result: the command class, the
  // response type and the parameter data.
  auto reply = [](std::uint8_t cc, std::uint8_t type, Bytes data) {
    RdmPacket p = device_info_get();
    p.command_class = static_cast<CommandClass>(cc);
    p.port_id_or_response_type = type;
    p.parameter_data = std::move(data);
    return p.nack_reason();
  };
  // A reason comes back only for a response class with type 2 and exactly two data bytes, read
  // high byte first: 0x80, 0x01 gives 0x8001. Every other combination below gives nothing.
  EXPECT_EQ(reply(0x21, 2, {0x00, 0x00}), NackReason(NackReason::Code::UnknownPid));
  EXPECT_EQ(reply(0x31, 2, {0x00, 0x05}), NackReason(NackReason::Code::UnsupportedCommandClass));
  EXPECT_EQ(reply(0x11, 2, {0x80, 0x01}), NackReason(0x8001));
  auto unlisted = reply(0x21, 2, {0x00, 0x1A});
  ASSERT_TRUE(unlisted);
  EXPECT_EQ(unlisted->to_string(), "NACK 0x001A");
  EXPECT_EQ(reply(0x21, 2, {0x00, 0x00, 0x00}), std::nullopt);
  EXPECT_EQ(reply(0x21, 2, {0x00}), std::nullopt);
  EXPECT_EQ(reply(0x21, 0, {0x00, 0x00}), std::nullopt);
  // In a command the same byte is a port ID, so a 2 there means port 2 and must not be taken for a
  // NACK.
  EXPECT_EQ(reply(0x20, 2, {0x00, 0x00}), std::nullopt);
  EXPECT_EQ(reply(0x30, 2, {0x00, 0x00}), std::nullopt);
}

}  // namespace packet_test
