#pragma once
// When a repair sheet was made, as its header shows it.

#include "veltrix/client/records/unix_moment.hpp"
#include "veltrix/tasks/repair_sheet/repair_sheet.hpp"

namespace veltrix::client {

UnixMoment written_at(const tasks::repair_sheet::RepairSheet& sheet);

}  // namespace veltrix::client
