/*
 * Ties each symptom to a fixed token, and uses that token both in JSON and to find the symptom's
 * translated name. `names` walks `kSymptoms` and calls `name`, which builds a message id from
 * `json_name`. The JSON codec holds its own table of the same tokens, so the switch and the table
 * must be changed together.
 */
#include "veltrix/findings/symptom/symptom.hpp"

#include <string>

#include "veltrix/json/enumeration.hpp"

namespace veltrix::findings::symptom {

// There is no `default`, so a compiler can warn when an enumerator has no case.
std::string_view json_name(Symptom symptom) {
  switch (symptom) {
    case Symptom::WrongColors:
      return "wrong-colors";
    case Symptom::Flickers:
      return "flickers";
    case Symptom::NoResponse:
      return "no-response";
    case Symptom::MovesWrong:
      return "moves-wrong";
    case Symptom::Overheats:
      return "overheats";
    case Symptom::Dim:
      return "dim";
    case Symptom::WrongAddress:
      return "wrong-address";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "wrong-colors";
}

// `Symptom::Dim` gives the id `symptom-dim`, so changing a token also changes the message looked
// up.
text::Sentence name(Symptom symptom, const text::Locale& locale) {
  return text::Sentence(text::Message("symptom-" + std::string(json_name(symptom))), locale);
}

std::vector<std::pair<Symptom, text::Sentence>> names(const text::Locale& locale) {
  std::vector<std::pair<Symptom, text::Sentence>> out;
  out.reserve(kSymptoms.size());
  // The output keeps the order of `kSymptoms`.
  for (Symptom s : kSymptoms) out.emplace_back(s, name(s, locale));
  return out;
}

const json::Codec& json_codec(const Symptom*) {
  // Notes already stored hold these tokens, so changing one would leave them unreadable.
  static const auto codec =
      json::Enumeration<Symptom>(
          "Symptom",
          "What the customer says is wrong. Stored on a repair note by these\n"
          "names, so they are fixed tokens, not text.",
          {
              {Symptom::WrongColors, "wrong-colors"},
              {Symptom::Flickers, "flickers"},
              {Symptom::NoResponse, "no-response"},
              {Symptom::MovesWrong, "moves-wrong"},
              {Symptom::Overheats, "overheats"},
              {Symptom::Dim, "dim"},
              {Symptom::WrongAddress, "wrong-address"},
          })
          .schema_as_string_enum();
  return codec;
}

}  // namespace veltrix::findings::symptom
