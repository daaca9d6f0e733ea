/*
 * Covers PortAddress, a number from 0 to 32767 written either whole or as three decimal parts, and
 * the limits that parsing and construction enforce.
 */
#include "veltrix/rdm/universe.hpp"

#include <gtest/gtest.h>

namespace universe_test {

using veltrix::rdm::PortAddress;

// The parts combine as first * 256 + second * 16 + third, so "18:3:4" is 4608 + 48 + 4 = 4660, or
// 0x1234. A single leading plus and leading zeros are accepted.
TEST(PortAddress, ParsesBothForms) {
  struct Case {
    const char* text;
    std::uint16_t value;
  };
  const Case cases[] = {
      {"0:0:1", 1},       {"127:15:15", 32767}, {"+1:+2:+3", 291},
      {"18:3:4", 0x1234}, {"300", 300},         {"32767", 32767},
      {"0", 0},           {"007:0:00", 0x700},  {"+32767", 32767},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = PortAddress::parse(c.text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->value(), c.value);
  }
}

// Range checks must come before narrowing: 65536 cut to 16 bits, or a first part of 256 cut to 8,
// would pass as 0. A minus is refused even before zero.
TEST(PortAddress, RefusesOtherTexts) {
  const char* bad[] = {"128:0:0", "1:16:0", "1:0:16", "1:2",    "1:2:3:4", "1:2:",
                       "",        "32768",  "65536",  "1: 2:3", " 1",      "1 ",
                       "++1",     "+",      "-1",     "1:-0:0", "256:0:0", "99999999999999999999",
                       "0x10",    ":::"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    auto parsed = PortAddress::parse(text);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().text(), text);
  }
}

TEST(PortAddress, Display) {
  EXPECT_EQ(PortAddress::from_value(0x1234)->to_string(), "18:3:4");
  EXPECT_EQ(PortAddress::from_value(0x1234)->debug_string(), "PortAddress(4660)");
  EXPECT_EQ(PortAddress::from_value(32767)->to_string(), "127:15:15");
  EXPECT_EQ(PortAddress().to_string(), "0:0:0");
  EXPECT_EQ(PortAddress::from_value(32768), std::nullopt);
  EXPECT_EQ(PortAddress::from_parts(128, 0, 0), std::nullopt);
  // The second and third parts fill one hex digit each, so 1, 2, 3 reads as 0x123.
  EXPECT_EQ(PortAddress::from_parts(1, 2, 3)->value(), 0x123);
}

}  // namespace universe_test
