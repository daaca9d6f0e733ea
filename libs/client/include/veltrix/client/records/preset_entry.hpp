#pragma once
// What the fixture report shows of one preset scene: its identity in the
// list and its stored times on one line.

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/findings/snapshot/preset_entry.hpp"

namespace veltrix::client {

// The scene's identity in a list: its scene number.
std::int64_t id(const findings::snapshot::PresetEntry& entry);

// "up 0.1 s / down 1.5 s / wait 60.0 s" from the stored tenths of a second;
// none when all three are zero (an empty scene).
std::optional<std::string> timing(const findings::snapshot::PresetEntry& entry);

}  // namespace veltrix::client
