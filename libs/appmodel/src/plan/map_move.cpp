/*
 * Finds the start of a block pushed left or right until it touches the nearest other span or the
 * end of slots 1 to 512.
 */
#include "veltrix/appmodel/plan/map_move.hpp"

#include <algorithm>

namespace veltrix::appmodel {

std::optional<std::int64_t> MapMove::flush(std::int64_t first, std::int64_t last,
                                           Direction direction, const std::vector<Span>& others) {
  std::int64_t to = 0;
  if (direction == Direction::Right) {
    // 513 acts as a neighbour past the last slot. Block 10 to 19 with the next span at 101 starts
    // at 101 - 10 = 91.
    std::int64_t next = 513;
    for (const auto& [begin, end] : others)
      if (begin > last) next = std::min(next, begin);
    to = next - (last - first + 1);
  } else if (direction == Direction::Left) {
    std::int64_t previous = 0;
    for (const auto& [begin, end] : others)
      if (end < first) previous = std::max(previous, end);
    to = previous + 1;
  } else {
    return std::nullopt;
  }
  if (to == first) return std::nullopt;
  return std::clamp<std::int64_t>(to, 1, 512);
}

}  // namespace veltrix::appmodel
