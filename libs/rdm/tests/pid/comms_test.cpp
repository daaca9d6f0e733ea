#include <gtest/gtest.h>

#include "veltrix/rdm/pid/comms/comms_status.hpp"
#include "veltrix/rdm/pid/e1_37_5/comms_status_nsc.hpp"

namespace comms_test {

using veltrix::rdm::pid::comms::CommsStatus;
using veltrix::rdm::pid::e1_37_5::CommsStatusNsc;
using Bytes = std::vector<std::uint8_t>;

TEST(CommsStatusCodec, RoundTripAndLength) {
  const Bytes wire = {0x00, 0x01, 0x00, 0x02, 0xFF, 0xFF};
  auto status = CommsStatus::decode(wire);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, (CommsStatus{1, 2, 65535}));
  EXPECT_EQ(status->encode(), wire);

  for (std::size_t n : {5u, 7u}) {
    auto r = CommsStatus::decode(Bytes(n, 0));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "expected 6 bytes of parameter data, got " + std::to_string(n));
  }
}

Bytes nsc_wire(std::uint8_t mask) {
  Bytes b(19, 0xFF);
  b[0] = mask;
  return b;
}

TEST(CommsStatusNscCodec, Lengths) {
  for (std::size_t n : {18u, 20u}) {
    auto r = CommsStatusNsc::decode(Bytes(n, 0));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "expected 19 bytes of parameter data, got " + std::to_string(n));
  }
}

TEST(CommsStatusNscCodec, MaskSelectsCounters) {
  // Nothing supported: all absent, re-encoded as mask 0 and all-ones.
  auto none = CommsStatusNsc::decode(nsc_wire(0x00));
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, CommsStatusNsc{});
  EXPECT_FALSE(none->any());
  EXPECT_EQ(none->encode(), nsc_wire(0x00));

  // Mask 0x05: checksum and recent slot count only, whatever the other offsets hold.
  Bytes wire(19, 0x11);
  wire[0] = 0x05;
  wire[1] = 0x00, wire[2] = 0x00, wire[3] = 0x12, wire[4] = 0x34;
  wire[9] = 0x02, wire[10] = 0x01;
  auto some = CommsStatusNsc::decode(wire);
  ASSERT_TRUE(some);
  EXPECT_EQ(*some, (CommsStatusNsc{.checksum = 4660, .recent_slot_count = 513}));
  EXPECT_TRUE(some->any());
  Bytes expected = nsc_wire(0x05);
  std::copy(wire.begin() + 1, wire.begin() + 5, expected.begin() + 1);
  expected[9] = 0x02, expected[10] = 0x01;
  EXPECT_EQ(some->encode(), expected);

  // Unused bits 6 and 7 are ignored and not written back.
  auto high = CommsStatusNsc::decode(nsc_wire(0xC1));
  ASSERT_TRUE(high);
  EXPECT_EQ(*high, (CommsStatusNsc{.checksum = 0xFFFFFFFF}));
  EXPECT_EQ(high->encode()[0], 0x01);

  // A supported counter at all-ones stays present.
  auto saturated = CommsStatusNsc::decode(nsc_wire(0x02));
  ASSERT_TRUE(saturated);
  EXPECT_EQ(saturated->packet_count, 0xFFFFFFFFu);
}

TEST(CommsStatusNscCodec, FullRoundTrip) {
  const CommsStatusNsc all{1, 2, 3, 4, 5, 6};
  const Bytes wire = all.encode();
  EXPECT_EQ(wire, (Bytes{0x3F, 0, 0, 0, 1, 0, 0, 0, 2, 0, 3, 0, 4, 0, 5, 0, 0, 0, 6}));
  auto back = CommsStatusNsc::decode(wire);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, all);
}

}  // namespace comms_test
