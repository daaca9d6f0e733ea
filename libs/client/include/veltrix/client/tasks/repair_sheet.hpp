#pragma once
// When a repair sheet was made, as its header shows it.

#include "veltrix/client/records/unix_moment.hpp"
#include "veltrix/diagnostics/repair_sheet/repair_sheet.hpp"

namespace veltrix::client {

UnixMoment written_at(const diagnostics::repair_sheet::RepairSheet& sheet);

}  // namespace veltrix::client
