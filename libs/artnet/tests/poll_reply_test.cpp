// ArtPollReply: its optional fields by datagram length, its text fields, the
// little-endian numbers, and the output ports it announces.

#include <gtest/gtest.h>

#include "veltrix/artnet/packet.hpp"

using namespace veltrix::artnet;
using veltrix::rdm::PortAddress;
using veltrix::rdm::Uid;

namespace poll_reply_test {

// A reply with every optional field filled in, and values chosen so that mix-ups show: 0x7FFF has
// two different bytes, the port types cover output, input and neither, and sw_out 0x13 has a high
// nibble that must not reach the Port-Address.
ArtPollReply sample() {
  ArtPollReply r;
  r.ip = {10, 0, 0, 9};
  r.net_switch = 0x02;
  r.sub_switch = 0x03;
  r.esta_man = 0x7FFF;
  r.short_name.shown = "Node";
  r.long_name.shown = "Stage left node";
  r.node_report.shown = "#0001 [0000] ok";
  r.num_ports = 4;
  r.port_types = {0x80, 0x40, 0x80, 0x00};
  r.good_output_a = {0x80, 0, 0x0B, 0};
  r.sw_out = {0x01, 0x02, 0x13, 0x04};
  r.mac = {1, 2, 3, 4, 5, 6};
  r.bind_ip = Quad{10, 0, 0, 9};
  r.bind_index = 1;
  r.status2 = 0x08;
  r.good_output_b = Quad{0x30, 0, 0x80, 0};
  r.status3 = 0x80;
  r.default_resp_uid = Uid{0x7FF0, 1};
  r.user = 0x0102;
  r.refresh_rate = 44;
  r.background_queue_policy = 1;
  return r;
}

// Decodes the first `length` bytes as if the datagram had ended there. The length must not exceed
// the wire's size, and the prefix must decode as an ArtPollReply, since neither result is checked.
// The reply is returned as a copy because the decoded packet is a temporary.
ArtPollReply decode_prefix(const Bytes& wire, std::size_t length) {
  return *Packet::decode(std::span(wire).first(length))->as<ArtPollReply>();
}

}  // namespace poll_reply_test
using namespace poll_reply_test;

TEST(ArtPollReply, OptionalFieldsFollowTheDatagramLength) {
  const Bytes wire = sample().encode();
  ASSERT_EQ(wire.size(), 239u);
  struct Case {
    std::size_t length;
    bool bind_ip, bind_index, good_output_b, status3, uid, background;
  };
  // Each length ends just after a field: 207 + 4 bytes of bind_ip is 211; bind_index, status2 and
  // four bytes of good_output_b make 217; status3 and a six-byte UID make 224; user, refresh_rate
  // and the queue policy make 229.
  for (const Case c : {Case{207, false, false, false, false, false, false},
                       Case{211, true, false, false, false, false, false},
                       Case{217, true, true, true, false, false, false},
                       Case{224, true, true, true, true, true, false},
                       Case{229, true, true, true, true, true, true}}) {
    SCOPED_TRACE(c.length);
    const ArtPollReply r = decode_prefix(wire, c.length);
    EXPECT_EQ(r.bind_ip.has_value(), c.bind_ip);
    EXPECT_EQ(r.bind_index.has_value(), c.bind_index);
    EXPECT_EQ(r.good_output_b.has_value(), c.good_output_b);
    EXPECT_EQ(r.status3.has_value(), c.status3);
    EXPECT_EQ(r.default_resp_uid.has_value(), c.uid);
    EXPECT_EQ(r.background_queue_policy.has_value(), c.background);
    // However short the datagram was, encoding writes the full length again.
    EXPECT_EQ(r.encode().size(), 239u);
  }
  EXPECT_EQ(decode_prefix(wire, 239), sample());
}

TEST(ArtPollReply, LittleEndianPortAndEstaMan) {
  Bytes wire = sample().encode();
  // Low byte first: 0x36 then 0x19 is 0x1936, which is 6454.
  wire[14] = 0x36;
  wire[15] = 0x19;
  const ArtPollReply r = decode_prefix(wire, 239);
  EXPECT_EQ(r.port, 6454);
  EXPECT_EQ(wire[24], 0xFF);
  EXPECT_EQ(wire[25], 0x7F);
  EXPECT_EQ(r.esta_man, 0x7FFF);
}

TEST(ArtPollReply, TextFields) {
  Bytes wire = sample().encode();
  std::fill(wire.begin() + 44, wire.begin() + 108, 'L');  // 64 bytes, no zero
  // A field filled to its last byte has no terminator, and all 64 characters are still read.
  EXPECT_EQ(decode_prefix(wire, 239).long_name.shown, std::string(64, 'L'));

  ArtPollReply r = sample();
  // Encoding is stricter than decoding: 70 characters are cut to 63, so the field's last byte,
  // 107, remains zero.
  r.long_name.shown = std::string(70, 'x');
  wire = r.encode();
  EXPECT_EQ(std::string(wire.begin() + 44, wire.begin() + 107), std::string(63, 'x'));
  EXPECT_EQ(wire[107], 0);

  // When raw bytes are given they are what is sent, not the shown text. Decoding drops the control
  // byte from `shown` and keeps it in `raw`.
  r.short_name = Text{"AB", std::vector<std::uint8_t>{'A', 0x01, 'B'}};
  wire = r.encode();
  EXPECT_EQ(wire[26], 'A');
  EXPECT_EQ(wire[27], 0x01);
  EXPECT_EQ(wire[28], 'B');
  const Text read = decode_prefix(wire, 239).short_name;
  EXPECT_EQ(read.shown, "AB");
  EXPECT_EQ(read.raw, (std::vector<std::uint8_t>{'A', 0x01, 'B'}));
}

TEST(ArtPollReply, OutputsAreThePortsThatOutput) {
  ArtPollReply r = sample();
  const auto ports = r.outputs();
  ASSERT_EQ(ports.size(), 2u);
  EXPECT_EQ(ports[0].index, 0);
  EXPECT_EQ(ports[1].index, 2);
  // Net 0x02, sub-net 0x3 and sw_out 0x1 combine to 0x0231. Port 2 uses only the low nibble of
  // 0x13, hence 0x0233.
  EXPECT_EQ(ports[0].port_address, *PortAddress::from_value(0x0231));
  EXPECT_EQ(ports[1].port_address, *PortAddress::from_value(0x0233));
  EXPECT_TRUE(ports[0].outputting);
  EXPECT_FALSE(ports[0].merging);
  // GoodOutputA 0x0B sets the merging, LTP and sACN bits together.
  EXPECT_TRUE(ports[1].merging);
  EXPECT_TRUE(ports[1].merge_ltp);
  EXPECT_TRUE(ports[1].sacn);
  EXPECT_EQ(ports[0].rdm, true);  // GoodOutputB 0x30: RDM on, discovery not running
  EXPECT_EQ(ports[0].discovering, false);
  EXPECT_EQ(ports[1].rdm, false);
  EXPECT_EQ(ports[1].discovering, true);

  // Without GoodOutputB the node has said nothing about RDM or discovery, so neither may read as
  // set.
  r.good_output_b.reset();
  for (const auto& p : r.outputs()) {
    EXPECT_FALSE(p.rdm);
    EXPECT_FALSE(p.discovering);
  }
  r.port_types = {0, 0x40, 0, 0};
  EXPECT_TRUE(r.outputs().empty());
  // The top bit marks an output and the low bits give the protocol: 0x85 is an output with
  // protocol 5.
  r.port_types = {0x85, 0, 0, 0};
  EXPECT_EQ(r.outputs()[0].protocol, 5);
}
