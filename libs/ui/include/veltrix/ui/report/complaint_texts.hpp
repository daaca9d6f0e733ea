#pragma once
// The complaint's texts: the picker's label, naming the chosen symptoms in
// the order they are offered as the locale's "and" list, and where in the
// reports a line of evidence was found. Pure.
//
//   complaint_names(options, {Dim, Flickers}, "en-US")   // "Flickers and Dim or no output"
//   where_text(evidence)                                  // "Module 3 · Sensors"

#include <QtCore/QString>
#include <string_view>
#include <vector>

#include "veltrix/appmodel/knowledge/symptom_name.hpp"
#include "veltrix/findings/symptom/evidence.hpp"
#include "veltrix/findings/symptom/symptom.hpp"

namespace veltrix::ui {

// The names of the offered symptoms that are chosen, in option order, joined
// as the locale's wide "and" list; "Nothing noted. Choose what the customer
// says…" when none is. A chosen symptom that is not offered is not named.
QString complaint_names(const std::vector<session::SymptomName>& options,
                        const std::vector<findings::symptom::Symptom>& chosen,
                        std::string_view locale);

// The report section the evidence was found in, after "Module {n} · " when it
// was found on a sub-device; "The line" for findings about the whole line.
QString where_text(const findings::symptom::Evidence& evidence);

}  // namespace veltrix::ui
