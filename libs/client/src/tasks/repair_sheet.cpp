/*
 * Converts a repair sheet's writing time from Unix milliseconds to a UnixMoment.
 */
#include "veltrix/client/tasks/repair_sheet.hpp"

namespace veltrix::client {

UnixMoment written_at(const tasks::repair_sheet::RepairSheet& sheet) {
  return unix_moment(sheet.written_at_unix_ms);
}

}  // namespace veltrix::client
