/*
 * Gives an entry an id from its decimal PID and raw hex, such as "130-0a", and a label from its
 * PID name or else from hex4.
 */
#include "veltrix/client/records/non_printable_text.hpp"

#include "records/plain_numbers.hpp"
#include "veltrix/findings/snapshot/values.hpp"

namespace veltrix::client {

std::string id(const findings::snapshot::NonPrintableText& entry) {
  return decimal(entry.pid) + "-" + entry.raw_hex;
}

std::string label(const findings::snapshot::NonPrintableText& entry) {
  if (entry.pid_name) return *entry.pid_name;
  return findings::snapshot::hex4(entry.pid);
}

}  // namespace veltrix::client
