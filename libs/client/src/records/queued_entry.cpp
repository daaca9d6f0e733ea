#include "veltrix/client/records/queued_entry.hpp"

#include "veltrix/diagnostics/snapshot/values.hpp"

namespace veltrix::client {

std::uint16_t id(const diagnostics::snapshot::QueuedEntry& entry) {
  return entry.pid;
}

std::string pid_hex(const diagnostics::snapshot::QueuedEntry& entry) {
  return diagnostics::snapshot::hex4(entry.pid);
}

std::string display_name(const diagnostics::snapshot::QueuedEntry& entry) {
  return entry.name ? *entry.name : pid_hex(entry);
}

std::string display_value(const diagnostics::snapshot::QueuedEntry& entry) {
  return entry.value ? entry.value->text() : entry.value_hex;
}

}  // namespace veltrix::client
