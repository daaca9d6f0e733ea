/*
 * Gives a queued entry its PID as id, and texts for name and value that each have a raw fallback:
 * the PID through hex4, and value_hex.
 */
#include "veltrix/client/records/queued_entry.hpp"

#include "veltrix/findings/snapshot/values.hpp"

namespace veltrix::client {

std::uint16_t id(const findings::snapshot::QueuedEntry& entry) {
  return entry.pid;
}

std::string pid_hex(const findings::snapshot::QueuedEntry& entry) {
  return findings::snapshot::hex4(entry.pid);
}

std::string display_name(const findings::snapshot::QueuedEntry& entry) {
  return entry.name ? *entry.name : pid_hex(entry);
}

std::string display_value(const findings::snapshot::QueuedEntry& entry) {
  return entry.value ? entry.value->text() : entry.value_hex;
}

}  // namespace veltrix::client
