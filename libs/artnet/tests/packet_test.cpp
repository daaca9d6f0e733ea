// The Art-Net packet codec: every kind's minimum, its optional and capped
// fields, the Malformed reasons, the encoders' limits, and round trips.

#include "veltrix/artnet/packet.hpp"
#include "test_addresses.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace veltrix::artnet;
using veltrix::rdm::PortAddress;
using veltrix::rdm::Uid;

namespace packet_test {

// A datagram of `length` bytes with the header of `op` and zeros after it.
Bytes datagram(std::uint16_t op, std::size_t length) {
  // The first resize pads with zeros and the second cuts, so the result is exactly `length` bytes
  // even where that is shorter than the header, as the 9-byte case below needs.
  Bytes d = header(op, length);
  d.resize(std::max(length, d.size()), 0);
  d.resize(length);
  return d;
}

using veltrix::artnet::test::pa;

}  // namespace packet_test
using namespace packet_test;

// Most kinds appear twice, at their shortest accepted length and one byte under it. ArtRdmSub has
// only the short row, because a zero-filled one of sufficient length is refused for its zero
// SubCount instead.
TEST(PacketDecode, HeaderAndKinds) {
  struct Case {
    std::string what;
    // The decoder gets exactly these bytes. When `error` is set, `kind` is not looked at and its 0
    // means nothing.
    Bytes bytes;
    std::optional<DecodeError> error;
    std::size_t kind;  // variant index when decoded
  };
  Bytes not_zero = datagram(opcode::kPoll, 14);
  // Byte 7 is the zero that ends the "Art-Net" identifier; the rest of the datagram stays valid,
  // so only this byte can cause the refusal.
  not_zero[7] = '!';
  const std::vector<Case> cases = {
      {"9 bytes", datagram(opcode::kPoll, 9), DecodeError::not_artnet(), 0},
      {"eighth byte not zero", not_zero, DecodeError::not_artnet(), 0},
      {"unknown opcode", datagram(0x9700, 10), std::nullopt, 8},
      {"ArtPoll 14", datagram(opcode::kPoll, 14), std::nullopt, 0},
      {"ArtPoll 13", datagram(opcode::kPoll, 13), DecodeError::too_short(opcode::kPoll, 13, 14), 0},
      {"ArtPollReply 207", datagram(opcode::kPollReply, 207), std::nullopt, 1},
      {"ArtPollReply 206", datagram(opcode::kPollReply, 206),
       DecodeError::too_short(opcode::kPollReply, 206, 207), 0},
      {"ArtDmx 18", datagram(opcode::kDmx, 18), std::nullopt, 2},
      {"ArtDmx 17", datagram(opcode::kDmx, 17), DecodeError::too_short(opcode::kDmx, 17, 18), 0},
      {"ArtTodRequest 24", datagram(opcode::kTodRequest, 24), std::nullopt, 3},
      {"ArtTodRequest 23", datagram(opcode::kTodRequest, 23),
       DecodeError::too_short(opcode::kTodRequest, 23, 24), 0},
      {"ArtTodData 28", datagram(opcode::kTodData, 28), std::nullopt, 4},
      {"ArtTodData 27", datagram(opcode::kTodData, 27),
       DecodeError::too_short(opcode::kTodData, 27, 28), 0},
      {"ArtTodControl 24", datagram(opcode::kTodControl, 24), std::nullopt, 5},
      {"ArtTodControl 23", datagram(opcode::kTodControl, 23),
       DecodeError::too_short(opcode::kTodControl, 23, 24), 0},
      {"ArtRdm 24", datagram(opcode::kRdm, 24), std::nullopt, 6},
      {"ArtRdm 23", datagram(opcode::kRdm, 23), DecodeError::too_short(opcode::kRdm, 23, 24), 0},
      {"ArtRdmSub 31", datagram(opcode::kRdmSub, 31),
       DecodeError::too_short(opcode::kRdmSub, 31, 32), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto p = Packet::decode(c.bytes);
    if (c.error) {
      ASSERT_FALSE(p);
      EXPECT_EQ(p.error(), *c.error);
    } else {
      ASSERT_TRUE(p);
      EXPECT_EQ(p->body.index(), c.kind);
    }
  }
  // An unknown opcode is no error: it decodes to OtherPacket, which keeps the number.
  EXPECT_EQ(Packet::decode(datagram(0x9700, 10))->as<OtherPacket>()->opcode, 0x9700);
}

// Fields past the 14-byte minimum are optional, byte by byte: the 15th byte gives the high half of
// a 16-bit field, and the absent low half reads as zero, hence 0x1200.
TEST(PacketDecode, ArtPollReadsMissingTailAsZero) {
  Bytes d = datagram(opcode::kPoll, 15);
  d[10] = 0;
  d[11] = 14;
  d[12] = 0x06;
  d[14] = 0x12;  // only the first byte of TargetPortAddressTop
  const auto poll = *Packet::decode(d)->as<ArtPoll>();
  EXPECT_EQ(poll.prot_ver, 14);
  EXPECT_EQ(poll.flags, 0x06);
  EXPECT_EQ(poll.target_port_address_top, 0x1200);
  EXPECT_EQ(poll.esta_man, 0);
  // The encoder leaves no tail out: even a default ArtPoll is written at its full 22 bytes.
  const Bytes written = ArtPoll{}.encode();
  EXPECT_EQ(written.size(), 22u);
  EXPECT_EQ(*Packet::decode(written)->as<ArtPoll>(), ArtPoll{});
}

TEST(PacketDecode, MalformedReasons) {
  Bytes tod_request = datagram(opcode::kTodRequest, 30);
  // The addresses start at byte 24, so 24 + 7 = 31, one more than the 30 bytes there are.
  tod_request[23] = 7;  // needs 31
  Bytes tod_data = datagram(opcode::kTodData, 50);
  // The UIDs start at byte 28 and take 6 bytes each: 28 + 10 * 6 = 88, well past 50.
  tod_data[27] = 10;
  Bytes sub_zero = datagram(opcode::kRdmSub, 40);
  Bytes set_short = datagram(opcode::kRdmSub, 40);
  set_short[21] = 0x30;
  set_short[27] = 5;  // SET_COMMAND with 5 words needs 42
  const std::vector<std::pair<Bytes, DecodeError>> cases = {
      {tod_request, DecodeError::malformed(opcode::kTodRequest, "AddCount runs past the packet")},
      {tod_data, DecodeError::malformed(opcode::kTodData, "UidCount runs past the packet")},
      {sub_zero, DecodeError::malformed(opcode::kRdmSub, "SubCount is zero")},
      {set_short, DecodeError::malformed(opcode::kRdmSub, "SubCount runs past the packet")},
  };
  for (const auto& [bytes, error] : cases) {
    const auto p = Packet::decode(bytes);
    ASSERT_FALSE(p);
    EXPECT_EQ(p.error(), error);
  }
}

// SubCount is 5 in each case, but the command class decides what it means. 0x20 (GET) and 0x31
// (SET response) carry no words, so bytes after the head are passed over. 0x21 and 0x30 carry
// exactly SubCount words and ignore a surplus: 44 bytes have room for 6, and 5 are read. Another
// class, here 0x10, takes the whole words that fit: 37 - 32 = 5 bytes give 2, and the odd byte is
// dropped.
TEST(PacketDecode, ArtRdmSubWordsFollowTheCommandClass) {
  struct Case {
    std::uint8_t command_class;
    std::size_t length;
    std::size_t words;
  };
  for (const Case c : {Case{0x20, 32, 0}, Case{0x31, 40, 0}, Case{0x21, 42, 5}, Case{0x30, 44, 5},
                       Case{0x10, 37, 2}}) {
    SCOPED_TRACE(c.command_class);
    Bytes d = datagram(opcode::kRdmSub, c.length);
    d[21] = c.command_class;
    d[27] = 5;
    // Words are sent high byte first, so each one holds its own offset in the datagram; the first
    // must therefore read 32.
    for (std::size_t i = 32; i + 1 < d.size(); i += 2) d[i + 1] = static_cast<std::uint8_t>(i);
    const auto sub = Packet::decode(d);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->as<ArtRdmSub>()->words.size(), c.words);
    if (c.words) {
      EXPECT_EQ(sub->as<ArtRdmSub>()->words[0], 32);
    }
  }
}

// The net has 7 bits: 0x81 reads as net 1, giving 0x0123. The net byte sits at 21 in ArtRdm but at
// 15 in ArtDmx, after the low address byte, so both layouts are checked.
TEST(PacketDecode, NetTopBitIsDropped) {
  Bytes d = datagram(opcode::kRdm, 24);
  d[21] = 0x81;
  d[23] = 0x23;
  EXPECT_EQ(Packet::decode(d)->as<ArtRdm>()->port_address, pa(0x0123));
  Bytes dmx = datagram(opcode::kDmx, 18);
  dmx[15] = 0xFF;
  dmx[14] = 0xFF;
  EXPECT_EQ(Packet::decode(dmx)->as<ArtDmx>()->port_address, pa(0x7FFF));
}

// The smallest of the three limits wins: a Length of 10 with 2 bytes present reads 2, and 600 with
// 600 present reads 512. A Length of zero still decodes, with no data.
TEST(ArtDmx, DataIsCappedByLengthTheDatagramAnd512) {
  struct Case {
    std::uint16_t length_field;
    std::size_t data_bytes;
    std::size_t read;
  };
  for (const Case c : {Case{600, 600, 512}, Case{10, 2, 2}, Case{4, 10, 4}, Case{0, 8, 0}}) {
    Bytes d = datagram(opcode::kDmx, 18 + c.data_bytes);
    d[16] = static_cast<std::uint8_t>(c.length_field >> 8);
    d[17] = static_cast<std::uint8_t>(c.length_field);
    EXPECT_EQ(Packet::decode(d)->as<ArtDmx>()->data.size(), c.read) << c.length_field;
  }
}

TEST(ArtDmx, CreateChecksTheSlotCountAndEvensIt) {
  EXPECT_EQ(ArtDmx::create(pa(1), Bytes{}).error(), EncodeError::dmx_length(0));
  EXPECT_EQ(ArtDmx::create(pa(1), Bytes(513, 1)).error(), EncodeError::dmx_length(513));
  EXPECT_EQ(ArtDmx::create(pa(1), Bytes(513, 1)).error().message(),
            "ArtDmx carries 1–512 slots, got 513");
  // An odd slot count gets one zero slot: 3 becomes 4, so the datagram is 18 + 4 = 22 bytes and
  // byte 21 is the padding. The round trip reads back four slots, so create must already hold the
  // padded data for the two to be equal.
  const auto three = ArtDmx::create(pa(0x0102), Bytes{9, 8, 7});
  ASSERT_TRUE(three);
  const Bytes wire = three->encode();
  EXPECT_EQ(wire.size(), 22u);
  EXPECT_EQ(wire[16], 0);
  EXPECT_EQ(wire[17], 4);  // Length
  EXPECT_EQ(wire[14], 0x02);
  EXPECT_EQ(wire[15], 0x01);
  EXPECT_EQ(wire[21], 0);
  EXPECT_EQ(*Packet::decode(wire)->as<ArtDmx>(), *three);
  EXPECT_EQ(ArtDmx::create(pa(1), Bytes(512, 1))->encode().size(), 530u);
  // Filling the struct directly bypasses create's check, so encode has to cap the data itself: 18
  // + 512 = 530.
  ArtDmx oversized{.data = Bytes(700, 3)};
  EXPECT_EQ(oversized.encode().size(), 530u);
}

// The frame path's encoder writes what create and encode write, into a
// buffer it reuses whatever that held before, and refuses what create does.
TEST(ArtDmx, EncodeIntoWritesWhatCreateAndEncodeWrite) {
  // The buffer starts longer than the largest ArtDmx (530 bytes) and full of 0xEE, so a size not
  // reset or a padding byte not written for an odd slot count shows up in the comparison.
  Bytes out(600, 0xEE);  // a longer datagram sent before
  for (const std::size_t slots : {1u, 2u, 3u, 511u, 512u}) {
    SCOPED_TRACE(slots);
    Bytes levels(slots);
    for (std::size_t i = 0; i < slots; ++i) levels[i] = static_cast<std::uint8_t>(i * 7 + 1);
    ASSERT_TRUE(ArtDmx::encode_into(out, pa(0x7F0F), levels));
    EXPECT_EQ(out, ArtDmx::create(pa(0x7F0F), levels)->encode());
  }
  EXPECT_EQ(ArtDmx::encode_into(out, pa(1), Bytes{}).error(), EncodeError::dmx_length(0));
  EXPECT_EQ(ArtDmx::encode_into(out, pa(1), Bytes(513, 1)).error(), EncodeError::dmx_length(513));
}

TEST(ArtTodRequest, EncoderLimitsAndLayout) {
  std::vector<PortAddress> many;
  for (std::uint16_t i = 0; i < 33; ++i) many.push_back(pa(i));
  EXPECT_EQ(ArtTodRequest{.addresses = many}.encode().error(), EncodeError::too_many_addresses(33));
  // The packet has a single net byte for all its addresses, so nets 1 and 2 cannot share a
  // request.
  const ArtTodRequest mixed{.addresses = {pa(0x0102), pa(0x0201)}};
  EXPECT_EQ(mixed.encode().error(), EncodeError::mixed_nets());
  const Bytes one = *ArtTodRequest{.addresses = {pa(0x0123)}}.encode();
  // All 32 address places are written whatever the count: 24 + 32 = 56, unused ones zero.
  EXPECT_EQ(one.size(), 56u);
  EXPECT_EQ(one[21], 1);
  EXPECT_EQ(one[23], 1);
  EXPECT_EQ(one[24], 0x23);
  EXPECT_EQ(one[25], 0);
  EXPECT_EQ(ArtTodRequest{}.encode()->size(), 56u);
  // One fewer leaves 32, the most a request accepts.
  many.pop_back();
  const ArtTodRequest full{.addresses = many};
  EXPECT_EQ(*Packet::decode(*full.encode())->as<ArtTodRequest>(), full);
}

// The count is capped before the length is checked: 40 addresses would need 64 bytes, yet 56 are
// enough for the 32 that are read. One byte less and even those do not fit, so the packet is
// malformed.
TEST(ArtTodRequest, AdCountAbove32Reads32) {
  Bytes d = datagram(opcode::kTodRequest, 56);
  d[21] = 0x02;
  d[23] = 40;
  d[24] = 0x05;
  const auto r = Packet::decode(d);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->as<ArtTodRequest>()->addresses.size(), 32u);
  EXPECT_EQ(r->as<ArtTodRequest>()->addresses[0], pa(0x0205));
  d.pop_back();
  EXPECT_EQ(Packet::decode(d).error().kind, DecodeError::Kind::Malformed);
}

TEST(ArtTodData, EncoderLimitAndRoundTrip) {
  std::vector<Uid> uids;
  for (std::uint32_t i = 0; i < 256; ++i) uids.push_back(Uid{0x7FF0, i});
  EXPECT_EQ(ArtTodData{.uids = uids}.encode().error(), EncodeError::too_many_uids(256));
  // 255 UIDs are the limit: 28 + 255 * 6 = 1558 bytes.
  uids.pop_back();
  EXPECT_EQ(ArtTodData{.uids = uids}.encode()->size(), 1558u);
  // The response code 0x42 has no named value here and must survive the round trip; a total of 301
  // needs both bytes of its field.
  const ArtTodData data{.uids = {Uid{0x0001, 2}, Uid{0x7FF0, 0x12345678}},
                        .command_response = static_cast<TodResponse>(0x42),
                        .port_address = pa(0x0213),
                        .uid_total = 301,
                        .port = 3,
                        .bind_index = 2,
                        .block_count = 1};
  Bytes wire = *data.encode();
  EXPECT_EQ(wire[22], 0x42);
  wire.push_back(0xEE);  // bytes after the last UID are ignored
  EXPECT_EQ(*Packet::decode(wire)->as<ArtTodData>(), data);
  const ArtTodData nak{.command_response = TodResponse::TodNak};
  EXPECT_EQ((*nak.encode())[22], 0xFF);
}

TEST(ArtTodControl, CarriesUnknownCommands) {
  // A command outside the named ones is kept as its number both ways, not refused or replaced.
  const ArtTodControl control{.command = static_cast<TodCommand>(9), .port_address = pa(0x0304)};
  const Bytes wire = control.encode();
  EXPECT_EQ(wire.size(), 24u);
  EXPECT_EQ(wire[22], 9);
  const auto back = *Packet::decode(wire)->as<ArtTodControl>();
  EXPECT_EQ(static_cast<int>(back.command), 9);
  EXPECT_EQ(back, control);
  EXPECT_EQ(ArtTodControl{.command = TodCommand::AtcFlush}.encode()[22], 1);
}

TEST(ArtRdm, RoundTripAndStartCode) {
  const ArtRdm rdm{.data = {0x01, 0x18, 0x00}, .port_address = pa(0x7F05), .fifo_avail = 3,
                   .fifo_max = 4};
  const Bytes wire = rdm.encode();
  EXPECT_EQ(wire.size(), 27u);
  EXPECT_EQ(wire[19], 3);
  EXPECT_EQ(wire[20], 4);
  EXPECT_EQ(*Packet::decode(wire)->as<ArtRdm>(), rdm);
  // rdm_packet puts the start code 0xCC in front unless the data already begins with it, so it is
  // never doubled; empty data gives the start code alone.
  EXPECT_EQ(rdm.rdm_packet(), (Bytes{0xCC, 0x01, 0x18, 0x00}));
  const ArtRdm with_start{.data = {0xCC, 0x01}};
  EXPECT_EQ(with_start.rdm_packet(), with_start.data);
  EXPECT_EQ(ArtRdm{}.rdm_packet(), Bytes{0xCC});
  EXPECT_TRUE(Packet::decode(ArtRdm{}.encode())->as<ArtRdm>()->data.empty());
}
