/*
 * Pins down the text, ordering, byte and broadcast rules of Uid, a 16-bit manufacturer number
 * followed by a 32-bit device number. Text and bytes are checked in both directions, so a change
 * to one side of a conversion shows up here.
 */
#include "veltrix/rdm/uid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "veltrix/rdm/manufacturers.hpp"

namespace uid_test {

using veltrix::rdm::Uid;

TEST(Uid, ParsesEitherCaseAndDisplaysUpperCase) {
  struct Case {
    const char* text;
    Uid uid;
    const char* shown;
  };
  const Case cases[] = {
      {"7ff1:0000000a", {0x7FF1, 0x0000000A}, "7FF1:0000000A"},
      {"FFFF:FFFFFFFF", {0xFFFF, 0xFFFFFFFF}, "FFFF:FFFFFFFF"},
      {"0000:00000000", {0x0000, 0x00000000}, "0000:00000000"},
      {"0001:00000002", {0x0001, 0x00000002}, "0001:00000002"},
      {"aBcD:eF012345", {0xABCD, 0xEF012345}, "ABCD:EF012345"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = Uid::parse(c.text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, c.uid);
    EXPECT_EQ(parsed->to_string(), c.shown);
  }
}

// Several entries have the right length of 13 characters and still must fail: "7FF:100000001" has
// its colon one place early, and "+FF1:00000001" and "7FF1:+0000001" carry a sign that a lenient
// number reader could accept. A length check alone is therefore not enough.
TEST(Uid, RefusesAnythingButTheStrictForm) {
  const char* bad[] = {
      " 7FF1:00000001", "7FF1:00000001 ", "7FF1-00000001",   "7FF1:1", "7FF1:000000001",
      "7FF:100000001",  "+FF1:00000001",  "0x7FF1:00000001", "",       "7FF1:0000:0001",
      "7FF1:0000000G",  "7FG1:00000001",  "7FF1:",           "7FF1",   "7FF1:+0000001",
      "7FF1:0000000\n",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    auto parsed = Uid::parse(text);
    ASSERT_FALSE(parsed);
    // The error keeps the input exactly as given, including spaces and the trailing newline.
    EXPECT_EQ(parsed.error().text(), text);
    EXPECT_EQ(parsed.error().message(),
              std::string("invalid UID `") + text + "`: expected MMMM:DDDDDDDD in hex");
  }
}

// The manufacturer decides first: 0001:FFFFFFFF sorts before 0002:00000001 despite its larger
// device number. The set then relies on hashing and equality agreeing.
TEST(Uid, OrdersByManufacturerThenDevice) {
  std::vector<Uid> uids = {{0x0002, 0x00000001}, {0x0001, 0xFFFFFFFF}, {0x0001, 0x00000002}};
  std::sort(uids.begin(), uids.end());
  EXPECT_EQ(uids,
            (std::vector<Uid>{{0x0001, 0x00000002}, {0x0001, 0xFFFFFFFF}, {0x0002, 0x00000001}}));
  std::unordered_set<Uid> set(uids.begin(), uids.end());
  EXPECT_EQ(set.size(), 3u);
  EXPECT_TRUE(set.contains(Uid{0x0001, 0xFFFFFFFF}));
}

TEST(Uid, WireBytesAreManufacturerThenDeviceMsbFirst) {
  const Uid uid{0x7FF1, 0x01020304};
  const auto bytes = uid.to_bytes();
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 6>{0x7F, 0xF1, 0x01, 0x02, 0x03, 0x04}));
  EXPECT_EQ(Uid::from_bytes(bytes), uid);
  EXPECT_EQ(Uid::from_u48(uid.to_u48()), uid);
  // The manufacturer sits above the 32 device bits: 0x7FF1 shifted left by 32, plus 0x01020304.
  EXPECT_EQ(uid.to_u48(), 0x7FF101020304u);
}

// A device part of all ones makes a broadcast, whatever the manufacturer. FFFF:FFFFFFFE is one
// short of that, so manufacturer FFFF alone does not count.
TEST(Uid, BroadcastAddresses) {
  EXPECT_TRUE(Uid::broadcast().is_broadcast());
  EXPECT_TRUE(Uid::manufacturer_broadcast(0x7FF1).is_broadcast());
  EXPECT_EQ(Uid::manufacturer_broadcast(0x7FF1).to_string(), "7FF1:FFFFFFFF");
  EXPECT_FALSE((Uid{0xFFFF, 0xFFFFFFFE}).is_broadcast());
}

// The lookup uses the manufacturer half; a number without an entry gives nullopt, not an empty
// name.
TEST(Uid, ManufacturerName) {
  EXPECT_EQ(Uid(0x7FF1, 1).manufacturer_name(), "RESERVED FOR PROTOTYPING/EXPERIMENTAL USE ONLY");
  EXPECT_EQ(Uid(0x7EF1, 1).manufacturer_name(), std::nullopt);
  EXPECT_EQ(Uid::broadcast().manufacturer_name(), "ESTA");
}

}  // namespace uid_test
