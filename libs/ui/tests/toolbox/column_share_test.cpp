// How columns share a pane: the room left over their wanted widths goes to
// the columns that grow, in proportion, adding up to the room exactly; short
// of room they give up what they have over their least (the line plan
// grid's own cases hold that part).

#include "veltrix/ui/toolbox/column_share.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>

namespace veltrix::ui {
namespace column_share_test {

TEST(ShareWidths, RoomOverTheWantedGoesToTheGrowingColumns) {
  struct Case {
    std::string what;
    std::vector<SharedColumn> columns;
    int room;
    std::vector<int> widths;
  };
  // 60 fixed, 100 growing, 50 fixed, 200 growing: 410 wanted, 310 least.
  const std::vector<SharedColumn> table = {{60, 60}, {100, 80, true}, {50, 50}, {200, 120, true}};
  const Case cases[] = {
      {"just room", table, 410, {60, 100, 50, 200}},
      {"300 over, a third and two thirds", table, 710, {60, 200, 50, 400}},
      {"1 over, given whole to one", table, 411, {60, 100, 50, 201}},
      {"7 over, shares adding up", table, 417, {60, 102, 50, 205}},
      {"short: each gives up over its least, in proportion", table, 360, {60, 90, 50, 160}},
      {"short of every least: they scroll", table, 200, {60, 80, 50, 120}},
      {"nothing grows: the rest stays empty", {{60, 60}, {100, 80}}, 400, {60, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int> widths = share_widths(c.columns, c.room);
    EXPECT_EQ(widths, c.widths);
    const bool grows = std::any_of(c.columns.begin(), c.columns.end(), [](const SharedColumn& s) { return s.grows; });
    if (grows && c.room >= 310) {
      EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), c.room);
    }
  }
}

// Short of every column whole, the columns that may be cut give up what
// they have over their cut, in proportion, and fill the room exactly; the
// others stay whole; only short of every cut as well does the pane scroll
// (the columns had stayed at their least and scrolled however much room
// the cuts left).
TEST(ShareWidths, ShortOfEveryColumnWholeTheCutColumnsGiveWay) {
  struct Case {
    std::string what;
    int room;
    std::vector<int> widths;
  };
  // 14 kept, 100 whole cut to 60, 80 whole never cut, 120 whole cut to 40,
  // growing: 314 whole, 194 at the cuts.
  const std::vector<SharedColumn> table = {{14, 14}, {100, 100}, {80, 80}, {160, 120, true}};
  const std::vector<int> cuts = {14, 60, 80, 40};
  const Case cases[] = {
      {"room for every wanted width: the rest to the growing", 400, {14, 100, 80, 206}},
      {"every column whole, the growing one short of its wanted", 314, {14, 100, 80, 120}},
      {"1 short: the cut columns give it up", 313, {14, 100, 80, 119}},
      {"in proportion to what they have over their cuts", 254, {14, 80, 80, 80}},
      {"at their cuts", 194, {14, 60, 80, 40}},
      {"short of the cuts: they scroll", 150, {14, 60, 80, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int> widths = share_widths(table, c.room, cuts);
    EXPECT_EQ(widths, c.widths);
    if (c.room >= 194) {
      EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), c.room);
    }
  }
  // A cut over the least counts as the least.
  EXPECT_EQ(share_widths({{50, 50}, {50, 50}}, 80, {90, 50}), (std::vector<int>{50, 50}));
}

// In steps, each level gives way only once every column has given up all it
// had over the level before: the notes cut before the names, the names
// before the heads of the short columns, and so on down.
TEST(ShareSteps, EachLevelGivesWayOnlyOnceTheOneBeforeHasGivenAll) {
  struct Case {
    std::string what;
    int room;
    std::vector<int> widths;
  };
  // Wanted, texts whole, the notes to their head, the names to their head,
  // the short heads to their cells: 60 short (its head 60, its cells 40),
  // 120 a name (its texts 100, its head 50), 200 the notes (head 70),
  // growing. 380 wanted, 360 whole, 230 the notes cut, 180 the names cut
  // too, 160 the short head cut.
  const std::vector<SteppedColumn> table = {
      {{60, 60, 60, 60, 40}}, {{120, 100, 100, 50}, true}, {{200, 200, 70}, true}};
  const Case cases[] = {
      {"room over the wanted: to the growing ones", 400, {60, 128, 212}},
      {"short of the wanted: the name's room over its texts first", 370, {60, 110, 200}},
      {"every text whole", 360, {60, 100, 200}},
      {"then the notes alone", 300, {60, 100, 140}},
      {"the notes at their head, then the name", 200, {60, 70, 70}},
      {"the names at their head, then the short head", 170, {50, 50, 70}},
      {"short of every level: the last, scrolled", 100, {40, 50, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int> widths = share_steps(table, c.room);
    EXPECT_EQ(widths, c.widths);
    if (c.room >= 160) {
      EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), c.room);
    }
  }
  EXPECT_EQ(share_steps({}, 100), std::vector<int>{});
  EXPECT_EQ(share_steps({{{50, 80, 20}}}, 30), std::vector<int>{30}) << "a level over the one before counts as it";
}

// Two levels and three are the shares by least and by cuts: over generated
// tables and rooms, share_steps gives what those two give.
TEST(ShareSteps, TwoAndThreeLevelsShareAsTheLeastsAndTheCutsDo) {
  std::mt19937 random(20261230);
  std::uniform_int_distribution<int> count(0, 9);
  std::uniform_int_distribution<int> width(0, 300);
  std::bernoulli_distribution grows(0.4);
  for (int round = 0; round < 4000; ++round) {
    SCOPED_TRACE(round);
    std::vector<SharedColumn> columns;
    std::vector<int> cuts;
    std::vector<SteppedColumn> two;
    std::vector<SteppedColumn> three;
    const int n = count(random);
    int total = 0;
    for (int c = 0; c < n; ++c) {
      const SharedColumn column{width(random), width(random), grows(random)};
      const int cut = width(random);
      columns.push_back(column);
      cuts.push_back(cut);
      two.push_back({{column.wanted, column.least}, column.grows});
      three.push_back({{column.wanted, column.least, cut}, column.grows});
      total += column.wanted;
    }
    const int room = std::uniform_int_distribution<int>(0, total + 200)(random);
    EXPECT_EQ(share_steps(two, room), share_widths(columns, room));
    EXPECT_EQ(share_steps(three, room), share_widths(columns, room, cuts));
  }
}

}  // namespace column_share_test
}  // namespace veltrix::ui
