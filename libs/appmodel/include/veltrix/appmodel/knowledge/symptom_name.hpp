#pragma once
// SymptomName: a symptom the complaint menu offers, as the model lists it
// (the engine's own record; views name it through the model).

#include "veltrix/session/symptom_name.hpp"

namespace veltrix::appmodel {

using SymptomName = session::SymptomName;

}  // namespace veltrix::appmodel
