#pragma once
// LoadOutcome: what one load test came to.

#include <cstdint>

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::load {

// Moved: a sensor moved, or a status message appeared under load that was not
// there at idle. NothingMoved: inconclusive, not a fault.
enum class LoadOutcome : std::uint8_t { Moved, NothingMoved };

// JSON: "moved" or "nothing_moved", matched exactly; also {"moved": null}.
// Schema "LoadOutcome", a oneOf of the two constants.
const json::Codec& json_codec(const LoadOutcome*);

}  // namespace veltrix::tasks::load
