#pragma once
// ScriptStep: what a scripted step is given when the dispatch starts it, and
// the table of step bodies by variable. A step is a detached coroutine on
// the GUI thread: started once, never awaited or cancelled, it waits by
// sleeping on the model's clock and looking at the model again, and acts
// through the model's operations and the main window it holds by QPointer.
// Each group of steps registers its bodies against their variables; a
// variable with no body registered is passed over like an unaccepted value.
//
//   steps.add("VELTRIX_AUTO_UID", [](StepHost host, StepContext context) {
//     select_step(host, context);  // a QCoro::Task<>, left to run
//   });

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace veltrix::appmodel {
class AppModel;
}

namespace veltrix::ui {

class ContentView;

// One snapshot of the process environment, variable name to value.
using ScriptEnvironment = std::map<QString, QString>;
ScriptEnvironment process_environment();

// The scripted run's one snapshot, which every VELTRIX_AUTO_* variable is
// read from, the dispatch's and the few a view looks at itself alike. The
// program gives it once, before it makes a window, with what its command
// line adds; until one is given (a test that gives none) it is the process
// environment as first looked at. A test may give another; views made
// afterwards read that one.
const ScriptEnvironment& script_environment();
void use_script_environment(ScriptEnvironment environment);
// A variable's value in that snapshot; none when it is not set.
std::optional<QString> script_variable(const char* name);

// The model and main window a step works on; either may be gone when the
// step wakes, so a step looks before every use.
struct StepHost {
  QPointer<appmodel::AppModel> model;
  QPointer<ContentView> window;
};

// What one step was started with: always its variable and value and the
// environment; the rest as the dispatch parsed it for that step.
struct StepContext {
  QString variable;
  QString value;
  ScriptEnvironment environment;
  std::optional<std::chrono::milliseconds> seconds;  // delays and intervals
  QStringList units;                                 // leave-alone and temperature units
  std::optional<std::int64_t> universe;              // the rig step's universe
  QString rig_filter;                                // the rig step's filter
  QString verb, argument;                            // a "verb:argument" value
  QString help, help_search;                         // the help step's page and search
  std::size_t run = 0;                               // the recovery step's run and task
  std::uint64_t task = 0;
};

using StepBody = std::function<void(StepHost host, StepContext context)>;

class ScriptSteps {
 public:
  void add(const QString& variable, StepBody body) { bodies_[variable] = std::move(body); }
  bool has(const QString& variable) const { return bodies_.count(variable) != 0; }
  const StepBody* find(const QString& variable) const {
    auto found = bodies_.find(variable);
    return found == bodies_.end() ? nullptr : &found->second;
  }
  const std::map<QString, StepBody>& bodies() const { return bodies_; }

 private:
  std::map<QString, StepBody> bodies_;
};

}  // namespace veltrix::ui
