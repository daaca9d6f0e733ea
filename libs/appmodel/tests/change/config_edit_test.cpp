// The address and mode sheet's own reading of what was typed and chosen.

#include "veltrix/appmodel/states/config_edit.hpp"

#include <gtest/gtest.h>

namespace veltrix::appmodel {
namespace config_edit_test {

using tasks::edit::PersonalityChoice;

// Leaves `personalities` unset and keeps the chosen personality equal to the current one, so
// `footprint` alone sets the range until a test adds choices.
ConfigEdit edit_of(std::int64_t footprint, std::string typed) {
  ConfigEdit edit;
  edit.address = 1;
  edit.personality = 1;
  edit.footprint = footprint;
  edit.new_personality = 1;
  edit.new_address = std::move(typed);
  return edit;
}

TEST(ConfigEdit, TypedAddressesAreReadWithinTheRoomTheFootprintLeaves) {
  struct Case {
    std::int64_t footprint;
    const char* typed;
    std::optional<std::int64_t> parsed;
  };
  // The last slot must not pass 512, so 16 slots can start no later than 512 - 16 + 1 = 497 and
  // 498 is refused. A footprint of 0 still stops at 512, while 600 leaves no start at all, so even
  // 1 is refused. Blanks around the number and a plus sign are accepted; the twenty-digit entry
  // does not fit in 64 bits and must read as nothing rather than wrap.
  const std::vector<Case> cases = {
      {16, " 12 ", 12},         {16, "\t12\t", 12},
      {16, "+12", 12},          {16, "12a", std::nullopt},
      {16, "0", std::nullopt},  {16, "", std::nullopt},
      {16, "-3", std::nullopt}, {16, "1 2", std::nullopt},
      {16, "497", 497},         {16, "498", std::nullopt},
      {0, "512", 512},          {1, "512", 512},
      {600, "1", std::nullopt}, {16, "99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("footprint ") + std::to_string(c.footprint) + ", \"" + c.typed + "\"");
    EXPECT_EQ(edit_of(c.footprint, c.typed).parsed_address(), c.parsed);
  }
  EXPECT_EQ(edit_of(16, "").last_address(), 497);
}

TEST(ConfigEdit, TheChosenPersonalitysFootprintSetsTheRange) {
  ConfigEdit edit = edit_of(16, "500");
  edit.personalities = tasks::edit::Personalities{
      1,
      {PersonalityChoice{1, 16, "Basic"}, PersonalityChoice{2, 8, ""},
       PersonalityChoice{3, std::nullopt, std::nullopt}}};
  // From 500, 16 slots would end at 515, past 512; the 8 slots of personality 2 end at 507, so the
  // same text becomes valid.
  EXPECT_FALSE(edit.parsed_address());
  edit.new_personality = 2;
  EXPECT_EQ(edit.new_footprint(), 8);
  EXPECT_EQ(edit.parsed_address(), 500);
  edit.new_personality = 3;  // no footprint described: the unit's stays
  EXPECT_EQ(edit.new_footprint(), 16);
  EXPECT_EQ(edit.describe(1), "1 Basic — 16 ch");
  // An empty name is dropped like a missing one, and a number that is not in the list gets the
  // generic wording.
  EXPECT_EQ(edit.describe(2), "2 — 8 ch");
  EXPECT_EQ(edit.describe(3), "3");
  EXPECT_EQ(edit.describe(4), "Personality 4");
  edit.personalities.reset();
  EXPECT_EQ(edit.describe(1), "Personality 1") << "nothing read: no choices";
}

TEST(ConfigEdit, TheFootprintInUseReconcilesTheDescribedOne) {
  struct Case {
    std::uint16_t device_info;
    std::optional<std::uint16_t> described;
    bool stuck;
    std::int64_t in_use;
  };
  // In these rows the smaller footprint wins when both are given, 8 of 16 and 8 either way round;
  // once the footprint is marked stuck, the described 16 wins over the device's 8.
  const std::vector<Case> cases = {
      {16, std::nullopt, false, 16}, {16, 8, false, 8}, {8, 16, false, 8}, {8, 16, true, 16}};
  for (const Case& c : cases) {
    findings::snapshot::DmxConfig config;
    config.footprint = c.device_info;
    config.personality_footprint = c.described;
    config.footprint_stuck = c.stuck;
    EXPECT_EQ(ConfigEdit::footprint_in_use(config), c.in_use);
  }
}

}  // namespace config_edit_test
}  // namespace veltrix::appmodel
