/*
 * Gives a snapshot its time and its display name, the name built by joined_name from brand and
 * model with the UID as the fallback.
 */
#include "veltrix/client/records/diagnostic_snapshot.hpp"

#include "records/name_parts.hpp"

namespace veltrix::client {

std::chrono::sys_time<std::chrono::milliseconds> taken_at(
    const findings::snapshot::DiagnosticSnapshot& snapshot) {
  return std::chrono::sys_time<std::chrono::milliseconds>(
      std::chrono::milliseconds(static_cast<std::int64_t>(snapshot.taken_at_unix_ms)));
}

std::string display_name(const findings::snapshot::DiagnosticSnapshot& snapshot) {
  const auto& identity = snapshot.identity;
  const std::string* brand = nullptr;
  // The snapshot's own manufacturer wins over the identity's label, even when it is an empty
  // string, which joined_name then skips.
  if (snapshot.manufacturer)
    brand = &*snapshot.manufacturer;
  else if (identity.manufacturer_label)
    brand = &identity.manufacturer_label->shown;
  const std::string* model =
      identity.model_description ? &identity.model_description->shown : nullptr;
  return joined_name(brand, model, snapshot.uid.to_string());
}

}  // namespace veltrix::client
