// Map steps: arrow steps, drops and first rows of blocks on the channel map.

#include "veltrix/appmodel/plan/map_steps.hpp"

#include <algorithm>

namespace veltrix::appmodel {

std::int64_t map_stepped(std::int64_t start, MapMove::Direction direction) {
  std::int64_t to = start;
  switch (direction) {
    case MapMove::Direction::Left:
      to = start - 1;
      break;
    case MapMove::Direction::Right:
      to = start + 1;
      break;
    case MapMove::Direction::Up:
      to = start - MapMove::columns;
      break;
    case MapMove::Direction::Down:
      to = start + MapMove::columns;
      break;
  }
  // A step that would leave 1 to 512 is not shortened; the start stays where it was.
  return to >= 1 && to <= 512 ? to : start;
}

// The offset is taken off the slot before the range is applied: slot 3 with offset 5 gives -2,
// held at 1.
std::int64_t map_dropped(std::int64_t slot, std::int64_t offset) {
  return std::clamp<std::int64_t>(slot - offset, 1, 512);
}

MapMove::Span map_first_row(MapMove::Span block) {
  const std::int64_t lo = std::clamp<std::int64_t>(block.first, 1, 512);
  // The last slot of the row holding lo: a lo equal to columns stays in the first row, columns + 1
  // ends at twice columns.
  const std::int64_t row_end = (lo - 1) / MapMove::columns * MapMove::columns + MapMove::columns;
  const std::int64_t hi = std::min(std::max(block.second, lo), row_end);
  return {lo, hi};
}

}  // namespace veltrix::appmodel
