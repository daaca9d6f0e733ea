#pragma once
// MapMove: how a block moves on the line plan's channel map of the 512 DMX
// slots, 32 cells a row: the arrow keys step it one slot or one row; with
// Shift a left or right move puts it flush against its neighbour.
//
//   MapMove::flush(10, 13, MapMove::Direction::Right, {{20, 23}});   // 16: ends on 19
//   MapMove::flush(10, 13, MapMove::Direction::Left, {});            // 1

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace veltrix::appmodel {

struct MapMove {
  enum class Direction { Left, Right, Up, Down };
  static constexpr std::int64_t columns = 32;  // the cells of a row of the map

  // A span of slots, first to last.
  using Span = std::pair<std::int64_t, std::int64_t>;

  // The new first slot of the block first … last moved flush in `direction`
  // against the nearest of `others`: right, up to the first span that begins
  // after the block (513 without one); left, just after the last span that
  // ends before it (0 without one). Spans overlapping the block count as
  // neither. None for up and down, or when the block would not move; else
  // held within 1 to 512.
  static std::optional<std::int64_t> flush(std::int64_t first, std::int64_t last,
                                           Direction direction, const std::vector<Span>& others);
};

}  // namespace veltrix::appmodel
