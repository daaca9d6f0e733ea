#pragma once
// Symptom: what a customer says is wrong with a fixture, from a fixed list.
// Stored on a repair note by its name, so the names are fixed tokens and
// never translated; the label shown to a person is a message of its own.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::findings::symptom {

enum class Symptom : std::uint8_t {
  WrongColors,   // "wrong-colors"
  Flickers,      // "flickers"
  NoResponse,    // "no-response"
  MovesWrong,    // "moves-wrong"
  Overheats,     // "overheats"
  Dim,           // "dim"
  WrongAddress,  // "wrong-address"
};

// Every symptom in declaration order.
inline constexpr std::array<Symptom, 7> kSymptoms = {
    Symptom::WrongColors, Symptom::Flickers, Symptom::NoResponse,  Symptom::MovesWrong,
    Symptom::Overheats,   Symptom::Dim,      Symptom::WrongAddress};

// The stored name ("wrong-colors").
std::string_view json_name(Symptom symptom);

// The label: the message "symptom-" + name, without arguments, rendered.
text::Sentence name(Symptom symptom, const text::Locale& locale);

// Every symptom with its label, in declaration order.
std::vector<std::pair<Symptom, text::Sentence>> names(const text::Locale& locale);

// JSON form: the name as a string; also read from {"dim": null}. Any other
// name is refused with "unknown variant `<name>`, expected one of ...".
// Schema "Symptom": a string with an "enum" of the seven names.
const json::Codec& json_codec(const Symptom*);

}  // namespace veltrix::findings::symptom
