/*
 * Offers the engine's symptoms to the client, with their JSON names as ids, and reads such an id
 * back into a symptom.
 */
#include "veltrix/client/tasks/symptom.hpp"

namespace veltrix::client {

namespace symptom = findings::symptom;

const std::array<symptom::Symptom, 7>& all_symptoms() { return symptom::kSymptoms; }

std::string_view id(symptom::Symptom s) { return symptom::json_name(s); }

std::optional<symptom::Symptom> symptom_from(std::string_view token) {
  // Inverse of id: the token must match a JSON name exactly, case included, and anything else
  // gives nullopt.
  for (const symptom::Symptom s : symptom::kSymptoms)
    if (symptom::json_name(s) == token) return s;
  return std::nullopt;
}

symptom::Symptom id(const session::SymptomName& option) { return option.symptom; }
symptom::Symptom id(const symptom::SymptomReading& reading) { return reading.symptom; }

UnixMoment last_seen(const symptom::Seen& seen) { return unix_moment(seen.last_unix_ms); }

}  // namespace veltrix::client
