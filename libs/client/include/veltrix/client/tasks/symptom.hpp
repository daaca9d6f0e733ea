#pragma once
// What the complaint views read of symptoms: the seven in their fixed order
// with their tokens, a symptom from its token, the identity of an offered
// symptom and of a reading, and when a piece of evidence was last seen.

#include <array>
#include <optional>
#include <string_view>

#include "veltrix/client/records/unix_moment.hpp"
#include "veltrix/findings/symptom/evidence.hpp"
#include "veltrix/findings/symptom/reading.hpp"
#include "veltrix/findings/symptom/symptom.hpp"
#include "veltrix/session/symptom_name.hpp"

namespace veltrix::client {

// The seven symptoms, always in this order: wrong-colors, flickers,
// no-response, moves-wrong, overheats, dim, wrong-address.
const std::array<findings::symptom::Symptom, 7>& all_symptoms();

// The symptom's fixed token ("no-response"): its identity, never shown.
std::string_view id(findings::symptom::Symptom symptom);

// The symptom whose token is exactly `token`; none for any other text
// ("no_response" and "No-response" included).
std::optional<findings::symptom::Symptom> symptom_from(std::string_view token);

// An offered symptom's and a reading's identity: their symptom.
findings::symptom::Symptom id(const session::SymptomName& option);
findings::symptom::Symptom id(const findings::symptom::SymptomReading& reading);

// When the last report that had the evidence was taken.
UnixMoment last_seen(const findings::symptom::Seen& seen);

}  // namespace veltrix::client
