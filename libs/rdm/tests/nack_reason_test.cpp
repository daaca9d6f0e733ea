/*
 * Pins down how a 16-bit NACK reason is shown and classified. Listed codes have a sentence and an
 * NR_ name, and any other value falls back to its number in hex. One test sweeps all 65536 values,
 * so the lists of codes, names and sentences cannot drift apart unnoticed.
 */
#include "veltrix/rdm/nack_reason.hpp"

#include <gtest/gtest.h>

namespace nack_reason_test {

using veltrix::rdm::NackReason;

TEST(NackReason, Display) {
  struct Case {
    std::uint16_t value;
    const char* shown;
  };
  // The unlisted rows sit at the edges of the listed ones: 0x001A follows 0x0019, while 0x001F and
  // 0x0021 lie on either side of 0x0020.
  const Case cases[] = {
      {0x0000, "the device does not implement this parameter (NR_UNKNOWN_PID)"},
      {0x0005,
       "not valid for this command \u2014 usually a parameter that can be read but not set "
       "(NR_UNSUPPORTED_COMMAND_CLASS)"},
      {0x0011, "the IPv4 address is invalid (NR_INVALID_IPv4_ADDRESS)"},
      {0x0019, "the proxy lost the device's reply (NR_PROXY_DROP)"},
      {0x0020, "the SET to every sub-device at once failed (NR_ALL_CALL_SET_FAIL)"},
      {0x001A, "NACK 0x001A"},
      {0x001F, "NACK 0x001F"},
      {0x0021, "NACK 0x0021"},
      {0x8001, "NACK 0x8001"},
      {0xFFFF, "NACK 0xFFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(NackReason(c.value).to_string(), c.shown);
  }
}

TEST(NackReason, ListedCodesHaveNamesAndCodes) {
  int listed = 0;
  // The counter is wider than 16 bits because a uint16_t would wrap from 0xFFFF to 0 and the loop
  // would not end.
  for (unsigned v = 0; v <= 0xFFFF; ++v) {
    const NackReason r(static_cast<std::uint16_t>(v));
    ASSERT_EQ(r.code().has_value(), r.name().has_value()) << v;
    ASSERT_EQ(r.code().has_value(), r.sentence().has_value()) << v;
    if (r.code()) {
      ++listed;
      EXPECT_EQ(static_cast<std::uint16_t>(*r.code()), v);
      EXPECT_EQ(r.name()->substr(0, 3), "NR_");
    }
  }
  // Listing a new code means raising this count too.
  EXPECT_EQ(listed, 27);
  EXPECT_EQ(NackReason(0x0012).name(), "NR_INVALID_IPv6_ADDRESS");
}

TEST(NackReason, ManufacturerSpecific) {
  EXPECT_TRUE(NackReason(0x8000).is_manufacturer_specific());
  EXPECT_TRUE(NackReason(0xFFFF).is_manufacturer_specific());
  EXPECT_FALSE(NackReason(0x7FFF).is_manufacturer_specific());
  // Having no name is not enough: 0x001A is unlisted, yet it lies below 0x8000.
  EXPECT_FALSE(NackReason(0x001A).is_manufacturer_specific());
  EXPECT_FALSE(NackReason(NackReason::Code::AllCallSetFail).is_manufacturer_specific());
}

}  // namespace nack_reason_test
