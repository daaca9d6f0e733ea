#pragma once
// The scripted steps of an everyday repair, from the complaint to the
// customer's sheet: the address and mode (VELTRIX_AUTO_CONFIG), the label
// (VELTRIX_AUTO_LABEL), the complaint (VELTRIX_AUTO_COMPLAINT), identify,
// the identify walk and the unlabelled units (VELTRIX_AUTO_IDENTIFY,
// _WALK, _UNLABELLED), finishing the repair (VELTRIX_AUTO_FINISH) and the
// repair sheet, shown or written as a PDF (VELTRIX_AUTO_REPAIR_SHEET). Each
// fills its sheet's state in the model and commits through the sheet's own
// model operation.

#include "veltrix/ui/startup/script_step.hpp"

namespace veltrix::ui {

void add_repair_steps(ScriptSteps& steps);

// The symptoms named in a complaint value: pieces between ",", each kept
// when it is a symptom's stored name ("wrong-colors", "dim", ...), in the
// value's order, repeats kept.
std::vector<std::string> complaint_symptoms(const QString& value);

// The address-and-mode value: the verb before the first ":" ("open" when
// there is none), and the pieces of what follows, cut at ",", empty ones
// dropped.
struct ConfigValue {
  QString verb;
  QStringList pieces;
};
ConfigValue config_value(const QString& value);

}  // namespace veltrix::ui
