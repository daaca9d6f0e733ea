#pragma once
// What the rig sheet view derives from one unit's row: its id and its title.
// The id is the UID text; a sheet over several universes can hold one UID
// twice, so a view keying rows by it checks first.

#include <string>

#include "veltrix/tasks/rig/rig.hpp"

namespace veltrix::client {

// The row's UID text.
std::string id(const tasks::rig::RigRow& row);

// The label when present, else the model when present, else "". Presence
// alone decides: a present but empty label is the title.
std::string title(const tasks::rig::RigRow& row);

}  // namespace veltrix::client
