/*
 * Tests the catalogue that gives parameter IDs their names and the standard that defines them.
 * Chosen numbers are checked by hand, then a sweep over all 16-bit values compares the two lookups
 * with each other and counts the entries per standard. Adding a parameter to the catalogue means
 * updating those counts.
 */
#include "veltrix/rdm/pid/catalogue.hpp"

#include <gtest/gtest.h>

#include <map>

namespace catalogue_test {

namespace pid = veltrix::rdm::pid;
using pid::Standard;

TEST(PidCatalogue, NamedNumbers) {
  struct Case {
    std::uint16_t pid;
    std::optional<pid::Named> named;
  };
  // The first rows are numbers that must stay unnamed, among them 0x0910, which comes right after
  // the block swept below.
  const Case cases[] = {
      {0x0000, std::nullopt},
      {0x0004, std::nullopt},
      {0x0012, std::nullopt},
      {0x0035, std::nullopt},
      {0x00D5, std::nullopt},
      {0x0910, std::nullopt},
      {0x7FFF, std::nullopt},
      {0xFFE0, std::nullopt},
      {0x0001, pid::Named{"DISC_UNIQUE_BRANCH", Standard::E1_20}},
      {0x0016, pid::Named{"TEST_DATA", Standard::E1_37_5}},
      {0x0017, pid::Named{"COMMS_STATUS_NSC", Standard::E1_37_5}},
      {0x0033, pid::Named{"SUB_DEVICE_STATUS_REPORT_THRESHOLD", Standard::E1_20}},
      {0x0034, pid::Named{"QUEUED_MESSAGE_SENSOR_SUBSCRIBE", Standard::E1_20}},
      {0x0060, pid::Named{"DEVICE_INFO", Standard::E1_20}},
      {0x0140, pid::Named{"DMX_BLOCK_ADDRESS", Standard::E1_37_1}},
      {0x1020, pid::Named{"PERFORM_SELFTEST", Standard::E1_20}},
      {0x1021, pid::Named{"SELF_TEST_DESCRIPTION", Standard::E1_20}},
      {0x1022, pid::Named{"SELFTEST_ENHANCED", Standard::E1_20}},
      {0x1043, pid::Named{"PRESET_MERGEMODE", Standard::E1_37_1}},
      {0x1051, pid::Named{"POWER_OFF_READY", Standard::E1_37_5}},
      {0x090F, pid::Named{"BACKGROUND_QUEUED_STATUS_POLICY_DESCRIPTION", Standard::E1_37_7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pid);
    EXPECT_EQ(pid::named(c.pid), c.named);
  }
  for (std::uint16_t p = 0x0900; p <= 0x090F; ++p) {
    // Ends the test on a gap, because the next line reads through the optional.
    ASSERT_TRUE(pid::named(p)) << p;
    EXPECT_EQ(pid::named(p)->standard, Standard::E1_37_7);
  }
}

// Over every number: name agrees with named, nothing manufacturer-specific is
// named, and the catalogue holds 60 + 21 + 22 + 16 entries.
TEST(PidCatalogue, WholeRange) {
  std::map<Standard, int> counts;
  // Wider than 16 bits on purpose, since a uint16_t could not pass 0xFFFF and the loop would run
  // for ever.
  for (unsigned v = 0; v <= 0xFFFF; ++v) {
    const auto p = static_cast<std::uint16_t>(v);
    const auto n = pid::named(p);
    const auto plain = pid::name(p);
    ASSERT_EQ(n.has_value(), plain.has_value()) << v;
    if (!n) continue;
    EXPECT_EQ(n->name, *plain);
    EXPECT_FALSE(pid::is_manufacturer_specific(p)) << v;
    // A standard seen for the first time starts at zero, as the map's operator[] creates the
    // count.
    ++counts[n->standard];
  }
  EXPECT_EQ(counts[Standard::E1_20], 60);
  EXPECT_EQ(counts[Standard::E1_37_1], 21);
  EXPECT_EQ(counts[Standard::E1_37_5], 22);
  EXPECT_EQ(counts[Standard::E1_37_7], 16);
}

TEST(PidCatalogue, ManufacturerSpecificRange) {
  struct Case {
    std::uint16_t pid;
    bool specific;
  };
  // The range has an upper end as well: 0xFFDF is the last number inside it and 0xFFE0 the first
  // outside. NACK reasons differ here, as theirs runs up to 0xFFFF.
  for (const Case c :
       {Case{0x0000, false}, Case{0x7FFF, false}, Case{0x8000, true}, Case{0xABCD, true},
        Case{0xFFDF, true}, Case{0xFFE0, false}, Case{0xFFFF, false}}) {
    EXPECT_EQ(pid::is_manufacturer_specific(c.pid), c.specific) << c.pid;
  }
  EXPECT_EQ(pid::standard_name(Standard::E1_37_5), "E1.37-5");
}

}  // namespace catalogue_test
