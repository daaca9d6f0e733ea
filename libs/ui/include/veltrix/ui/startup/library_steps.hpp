#pragma once
// The scripted steps of what the bench knows about models: matching other
// units to the selected unit's settings (VELTRIX_AUTO_TEMPLATE: "open",
// "file", "preview", anything else applies), the filed standards sheet
// (VELTRIX_AUTO_STANDARDS: "file" files the selected unit's settings first,
// "forget" ends on the question for the first standard), and the parameter
// library sheet (VELTRIX_AUTO_PIDS; "expand" opens the table naming the
// most parameters). Values are compared exactly. Each works only through
// the model's operations and sheet states.

#include <optional>
#include <string>

#include "veltrix/ui/startup/script_step.hpp"

namespace veltrix::knowledge::library {
struct Inventory;
}

namespace veltrix::ui {

void add_library_steps(ScriptSteps& steps);

// The path of the table with the most parameters, the first of equals;
// none without tables.
std::optional<std::string> fullest_table(const knowledge::library::Inventory& inventory);

}  // namespace veltrix::ui
