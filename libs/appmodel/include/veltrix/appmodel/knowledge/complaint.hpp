#pragma once
// Complaint: the symptoms a technician reports of a unit, kept and recorded
// in the symptoms' fixed order (wrong-colors, flickers, no-response,
// moves-wrong, overheats, dim, wrong-address) without repeats, whatever order
// they were picked in.
//
//   in_symptom_order({Symptom::Dim, Symptom::Flickers, Symptom::Dim});   // flickers, dim
//   toggled({Symptom::Dim}, Symptom::Dim);                               // empty

#include <vector>

#include "veltrix/findings/symptom/symptom.hpp"

namespace veltrix::appmodel {

using Symptoms = std::vector<findings::symptom::Symptom>;

// The symptoms of `picked` in the fixed order, each once.
Symptoms in_symptom_order(const Symptoms& picked);

// `complaint` without the first occurrence of `symptom` when it holds it,
// else with it appended.
Symptoms toggled(Symptoms complaint, findings::symptom::Symptom symptom);

}  // namespace veltrix::appmodel
