// The scripted run's environment snapshot.

#include "veltrix/ui/toolbox/script_environment.hpp"

#include <QtCore/QProcessEnvironment>

namespace veltrix::ui {

ScriptEnvironment process_environment() {
  ScriptEnvironment environment;
  const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
  for (const QString& key : system.keys()) environment[key] = system.value(key);
  return environment;
}

namespace {

// Being local to the function, the store is built at its first use, whichever caller comes first.
// It stays empty until a snapshot is taken or given.
std::optional<ScriptEnvironment>& the_script_environment() {
  static std::optional<ScriptEnvironment> taken;
  return taken;
}

}  // namespace

const ScriptEnvironment& script_environment() {
  std::optional<ScriptEnvironment>& taken = the_script_environment();
  // Later changes to the process's own environment are not seen once this is taken.
  if (!taken) taken = process_environment();
  return *taken;
}

// Replaces the whole snapshot, adding nothing from the process. Values already read from the
// earlier one are not updated.
void use_script_environment(ScriptEnvironment environment) {
  the_script_environment() = std::move(environment);
}

std::optional<QString> script_variable(const char* name) {
  const ScriptEnvironment& environment = script_environment();
  auto found = environment.find(QString::fromLatin1(name));
  // A variable that is not set gives nullopt, one set to nothing an empty string.
  if (found == environment.end()) return std::nullopt;
  return found->second;
}

}  // namespace veltrix::ui
