#pragma once
// SymptomName: a symptom offered to the technician: its name in the session's
// locale and its stored name. JSON: {"name": Sentence, "symptom": "flickers"}.

#include "veltrix/findings/symptom/symptom.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::session {

struct SymptomName {
  text::Sentence name;
  findings::symptom::Symptom symptom{};
  friend bool operator==(const SymptomName&, const SymptomName&) = default;
};
const ::veltrix::json::Codec& json_codec(const SymptomName*);

}  // namespace veltrix::session
