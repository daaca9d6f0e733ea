#pragma once
// Where the bench filed a unit's latest reading: the newest snapshot file in
// the unit's folder of the captures store (on any line's store: a widget's,
// the simulator's), none when nothing was filed or the bench files nothing.
// Reads the folder; quick enough for the GUI thread at a run's end.

#include <filesystem>
#include <optional>
#include <string>

namespace veltrix::appmodel {

std::optional<std::filesystem::path> saved_snapshot(const std::string& uid);

}  // namespace veltrix::appmodel
