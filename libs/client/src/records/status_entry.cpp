#include "veltrix/client/records/status_entry.hpp"

#include "veltrix/diagnostics/snapshot/values.hpp"

namespace veltrix::client {

std::string display_name(const diagnostics::snapshot::StatusEntry& entry) {
  return entry.name ? *entry.name : diagnostics::snapshot::hex4(entry.id);
}

}  // namespace veltrix::client
