// Moving a block on the channel map: steps, drops, flushes against its
// neighbour, and the part of a block on its first row.

#include "veltrix/appmodel/plan/map_move.hpp"
#include "veltrix/appmodel/plan/map_steps.hpp"

#include <gtest/gtest.h>

namespace veltrix::appmodel {
namespace map_move_test {

using D = MapMove::Direction;

// Checks the slot arithmetic of the channel map, which has 512 slots in rows of 32, without a
// model or a line. Each test runs a table of cases through one or two functions and names the
// failing case with SCOPED_TRACE. A flush looks at the other blocks, while steps, drops and the
// first row depend on the numbers given and the edges of the map.
TEST(MapMove, FlushMovesToTheNearestNeighbourOnThatSide) {
  struct Case {
    const char* what;
    std::int64_t first, last;
    D direction;
    std::vector<MapMove::Span> others;
    // Empty when there is no move to make: the direction is up or down, or the start found is the
    // present one. For 10-13 against 14-20 that start is 14 - 4 = 10.
    std::optional<std::int64_t> to;
  };
  const std::vector<Case> cases = {
      {"right, no neighbour: ends on 512", 10, 13, D::Right, {}, 509},
      {"left, no neighbour: starts on 1", 10, 13, D::Left, {}, 1},
      {"right, nearest of two", 10, 13, D::Right, {{40, 43}, {20, 23}}, 16},
      {"left, nearest of two", 30, 33, D::Left, {{1, 4}, {10, 12}}, 13},
      {"already touching", 10, 13, D::Right, {{14, 20}}, std::nullopt},
      {"an overlapping span is ignored", 10, 13, D::Right, {{12, 30}}, 509},
      {"up and down do not flush", 10, 13, D::Up, {}, std::nullopt},
      {"down", 10, 13, D::Down, {}, std::nullopt},
      {"a block wider than the room is held at 1", 10, 600, D::Right, {}, 1},
      {"left of 10-20 alone", 10, 20, D::Left, {}, 1},
      {"left of 1-11 alone: already there", 1, 11, D::Left, {}, std::nullopt},
      {"left past an overlapping block", 30, 39, D::Left, {{1, 10}, {12, 25}, {35, 40}}, 26},
      {"right of 10-20 before 40-50", 10, 20, D::Right, {{40, 50}}, 29},
      {"right of 10-20 alone", 10, 20, D::Right, {}, 502},
      {"right of 502-512 alone: already there", 502, 512, D::Right, {}, std::nullopt},
      {"right of a block past 512 pulls it back", 510, 520, D::Right, {}, 502},
      {"right of 10-20 touching 21-30", 10, 20, D::Right, {{21, 30}}, std::nullopt},
      {"up with blocks about", 10, 20, D::Up, {{1, 5}, {40, 50}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MapMove::flush(c.first, c.last, c.direction, c.others), c.to);
  }
}

TEST(MapSteps, StepsStayOnTheMapAndDropsHoldTheStart) {
  struct Step {
    std::int64_t from;
    D direction;
    std::int64_t to;
  };
  // A step off the map leaves the start as it was instead of clamping it: 481 down would be 513
  // and stays 481, while 480 down lands on 512.
  const std::vector<Step> steps = {
      {1, D::Left, 1},    {512, D::Right, 512}, {33, D::Up, 1},     {32, D::Up, 32},
      {480, D::Down, 512}, {481, D::Down, 481}, {100, D::Left, 99}, {100, D::Right, 101},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.from);
    EXPECT_EQ(map_stepped(s.from, s.direction), s.to);
  }
  struct Drop {
    std::int64_t slot, offset, to;
  };
  // The offset is where in the block it was held, so the start is slot minus offset, kept within 1
  // to 512: 3 - 5 gives 1, and 600 - 2 gives 512.
  const std::vector<Drop> drops = {{3, 5, 1}, {512, 0, 512}, {600, 2, 512}, {40, 4, 36}, {1, 0, 1}};
  for (const Drop& d : drops) {
    SCOPED_TRACE(d.slot);
    EXPECT_EQ(map_dropped(d.slot, d.offset), d.to);
  }
}

TEST(MapSteps, FirstRowIsThePartOfTheBlockOnItsStartingRow) {
  struct Case {
    MapMove::Span block, row;
  };
  // Slots are brought into 1 to 512 before the row is cut, so 600-700 becomes 512 alone. An end
  // before its start, as in 40-35, leaves the first slot.
  const std::vector<Case> cases = {
      {{30, 40}, {30, 32}}, {{0, 5}, {1, 5}},    {{600, 700}, {512, 512}},
      {{1, 512}, {1, 32}},  {{33, 33}, {33, 33}}, {{40, 35}, {40, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block.first);
    EXPECT_EQ(map_first_row(c.block), c.row);
  }
}

}  // namespace map_move_test
}  // namespace veltrix::appmodel
