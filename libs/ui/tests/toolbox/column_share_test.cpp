// How columns share a pane: the room left over their wanted widths goes to
// the columns that grow, in proportion, adding up to the room exactly; short
// of room they give up what they have over their least (the line plan
// grid's own cases hold that part).

#include "veltrix/ui/toolbox/column_share.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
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

}  // namespace column_share_test
}  // namespace veltrix::ui
