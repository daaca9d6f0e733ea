#pragma once
// The scripted run's environment: one snapshot of the process environment
// that every VELTRIX_AUTO_* variable is read from, the dispatch's and the
// few a view looks at itself alike (the colourless severity marks, the
// simulated Art-Net poll, the assistant access opened at once).
//
//   set_expanded(advanced_starts_expanded(script_variable("VELTRIX_AUTO_ADVANCED")));

#include <map>
#include <optional>

#include <QtCore/QString>

namespace veltrix::ui {

// One snapshot of the process environment, variable name to value.
using ScriptEnvironment = std::map<QString, QString>;
ScriptEnvironment process_environment();

// The scripted run's one snapshot. The program gives it once, before it
// makes a window, with what its command line adds; until one is given (a
// test that gives none) it is the process environment as first looked at.
// A test may give another; views made afterwards read that one.
const ScriptEnvironment& script_environment();
void use_script_environment(ScriptEnvironment environment);
// A variable's value in that snapshot; none when it is not set.
std::optional<QString> script_variable(const char* name);

}  // namespace veltrix::ui
