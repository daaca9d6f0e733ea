#pragma once
// Where the bench filed a unit's latest reading: the snapshot file of the
// greatest name in the unit's folder of the line's captures store (a
// widget's, or with `simulated` the simulator's), none when nothing was
// filed or the bench files nothing. Lists the folder and reads no file:
// quick enough for the GUI thread at a run's end, whatever the history holds.

#include <filesystem>
#include <optional>
#include <string>

namespace veltrix::appmodel {

std::optional<std::filesystem::path> saved_snapshot(const std::string& uid, bool simulated);

}  // namespace veltrix::appmodel
