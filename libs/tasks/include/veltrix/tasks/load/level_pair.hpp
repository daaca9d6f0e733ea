#pragma once
// LevelPair: a channel and the DMX level it is held at, written [channel, level].

#include <cstdint>
#include <utility>

namespace veltrix::tasks::load {

// Channel counted from the fixture's start address (1 is its first slot), or
// an absolute DMX address for a unit driven through its modules; level 0-255.
using LevelPair = std::pair<std::uint16_t, std::uint8_t>;

}  // namespace veltrix::tasks::load
