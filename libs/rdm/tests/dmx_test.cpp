/*
 * Checks how a DmxFrame keeps its length between 24 and 512 slots while it is built from levels,
 * changed slot by slot, listed or cut to a new end. Slots count from 1, while the vector of levels
 * counts from 0.
 */
#include "veltrix/rdm/dmx.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace dmx_test {

using veltrix::rdm::DmxFrame;
using Active = std::vector<std::pair<std::uint16_t, std::uint8_t>>;

TEST(DmxFrame, FromLevels) {
  struct Case {
    std::size_t count;
    std::size_t length;
  };
  for (const Case c :
       {Case{0, 24}, Case{3, 24}, Case{24, 24}, Case{25, 25}, Case{512, 512}, Case{600, 512}}) {
    SCOPED_TRACE(c.count);
    std::vector<std::uint8_t> levels(c.count);
    // Levels run from 1 to 255 and start again, never 0, so a padded slot cannot be mistaken for a
    // copied one. Three levels are padded to 24 slots, and 600 are cut to 512.
    for (std::size_t i = 0; i < c.count; ++i) levels[i] = static_cast<std::uint8_t>(i % 255 + 1);
    const auto frame = DmxFrame::from_levels(levels);
    ASSERT_EQ(frame.length(), c.length);
    ASSERT_EQ(frame.levels().size(), c.length);
    for (std::size_t slot = 1; slot <= c.length; ++slot) {
      EXPECT_EQ(frame.levels()[slot - 1], slot <= c.count ? levels[slot - 1] : 0) << slot;
    }
  }
}

TEST(DmxFrame, SetGrowsTheLengthAndRefusesSlotsOutsideOneTo512) {
  DmxFrame frame;
  ASSERT_TRUE(frame.set(100, 9));
  EXPECT_EQ(frame.length(), 100u);
  // Setting a slot inside the frame must not shorten it: the length stays at 100.
  ASSERT_TRUE(frame.set(10, 5));
  EXPECT_EQ(frame.length(), 100u);
  EXPECT_EQ(frame.level(10), 5);
  ASSERT_TRUE(frame.set(512, 1));
  EXPECT_EQ(frame.length(), 512u);

  const DmxFrame before = frame;
  EXPECT_FALSE(frame.set(0, 7));
  EXPECT_FALSE(frame.set(513, 7));
  EXPECT_FALSE(frame.set(0xFFFF, 7));
  // A refused slot leaves both length and levels as they were.
  EXPECT_EQ(frame, before);
}

TEST(DmxFrame, Active) {
  DmxFrame frame;
  ASSERT_TRUE(frame.set(1, 255));
  ASSERT_TRUE(frame.set(3, 7));
  EXPECT_EQ(frame.length(), 24u);
  // Pairs of slot and level in slot order. Slots at zero are left out, even when they lie between
  // two active ones.
  EXPECT_EQ(frame.active(), (Active{{1, 255}, {3, 7}}));
  EXPECT_TRUE(DmxFrame().active().empty());
  EXPECT_TRUE(DmxFrame::from_levels(std::vector<std::uint8_t>(300, 0)).active().empty());
}

TEST(DmxFrame, EndingAt) {
  auto with = [](std::initializer_list<std::uint16_t> slots, std::size_t length) {
    auto frame = DmxFrame::from_levels(std::vector<std::uint8_t>(length, 0));
    for (auto s : slots) EXPECT_TRUE(frame.set(s, 200));
    return frame;
  };
  struct Case {
    const char* what;
    DmxFrame frame;
    std::uint16_t slot;
    std::size_t length;
  };
  // The new length is the largest of 24, the last slot above zero and the slot asked for, with 512
  // as the cap. In the last case 60 beats 30, and the 40 zero slots after it are dropped.
  const Case cases[] = {
      {"last level 40, slot 0", with({40}, 40), 0, 40},
      {"last level 40, slot 100", with({40}, 40), 100, 100},
      {"all zero, slot 5", DmxFrame(), 5, 24},
      {"slot 512 set, slot 0", with({512}, 512), 0, 512},
      {"slot 512 set, slot 100", with({512}, 512), 100, 512},
      {"slot above 512", with({30}, 30), 1000, 512},
      {"length 100, last level 60, slot 30", with({60}, 100), 30, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto ended = c.frame.ending_at(c.slot);
    EXPECT_EQ(ended.length(), c.length);
    // Runs past the new end on purpose: slots beyond the length read as 0.
    for (std::uint16_t s = 1; s <= 512; ++s) {
      EXPECT_EQ(ended.level(s), s <= c.length ? c.frame.level(s) : 0) << s;
    }
  }
}

}  // namespace dmx_test
