/*
 * Shows a status entry by its name, or by its id through hex4 without one.
 */
#include "veltrix/client/records/status_entry.hpp"

#include "veltrix/findings/snapshot/values.hpp"

namespace veltrix::client {

std::string display_name(const findings::snapshot::StatusEntry& entry) {
  return entry.name ? *entry.name : findings::snapshot::hex4(entry.id);
}

}  // namespace veltrix::client
