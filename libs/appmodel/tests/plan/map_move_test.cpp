// Moving a block flush against its neighbour on the channel map.

#include "veltrix/appmodel/plan/map_move.hpp"

#include <gtest/gtest.h>

namespace veltrix::appmodel {
namespace {

using D = MapMove::Direction;

TEST(MapMove, FlushMovesToTheNearestNeighbourOnThatSide) {
  struct Case {
    const char* what;
    std::int64_t first, last;
    D direction;
    std::vector<MapMove::Span> others;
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MapMove::flush(c.first, c.last, c.direction, c.others), c.to);
  }
}

}  // namespace
}  // namespace veltrix::appmodel
