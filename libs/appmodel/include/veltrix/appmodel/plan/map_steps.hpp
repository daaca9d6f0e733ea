#pragma once
// Map steps: the moves of a block on the line plan's channel map besides the
// flush against a neighbour (MapMove::flush): an arrow key steps its start
// one slot or one row, a drag drops it where the pointer is less where the
// block was taken hold of, and a block's first row is the part of it on the
// row it starts in. Only the start is held within 1 to 512: a block may run
// past 512, which the engine's check of the plan then refuses. Pure.
//
//   map_stepped(33, MapMove::Direction::Up);   // 1
//   map_dropped(3, 5);                         // 1
//   map_first_row({30, 40});                   // {30, 32}

#include "veltrix/appmodel/plan/map_move.hpp"

namespace veltrix::appmodel {

// The start one slot (left, right) or one row (up, down) on; the start
// unchanged when that leaves 1 to 512.
std::int64_t map_stepped(std::int64_t start, MapMove::Direction direction);
// The start of a block dropped with slot `slot` under the pointer, taken
// hold of `offset` slots into it; held within 1 to 512.
std::int64_t map_dropped(std::int64_t slot, std::int64_t offset);
// The part of the block on the map row it starts in, its first slot held
// within 1 to 512.
MapMove::Span map_first_row(MapMove::Span block);

}  // namespace veltrix::appmodel
