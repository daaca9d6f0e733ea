#pragma once
// ScriptStep: what a scripted step is given when the dispatch starts it, and
// the table of step bodies by variable. A step is a detached coroutine on
// the GUI thread: started once, never awaited or cancelled, it waits by
// sleeping on the model's clock and looking at the model again, and acts
// through the model's operations and the main window it holds by QPointer.
// Each group of steps registers its bodies against their variables, each a
// StepVariable: a name of the one list of step variables, or it does not
// compile. The dispatch starts steps only under those names too, and its
// test checks that the program's table has a body under every one and that
// each is started.
//
//   steps.add("VELTRIX_AUTO_UID", [](StepHost host, StepContext context) {
//     select_step(host, context);  // a QCoro::Task<>, left to run
//   });

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "veltrix/ui/toolbox/script_environment.hpp"

namespace veltrix::appmodel {
class AppModel;
}

namespace veltrix::ui {

class ContentView;

// Every variable whose step the scripted run can start, in the dispatch's order.
inline constexpr std::string_view kStepVariables[] = {
    "VELTRIX_AUTO_SIM", "VELTRIX_AUTO_UNIVERSE", "VELTRIX_AUTO_UID", "VELTRIX_AUTO_AGENT_STOP",
    "VELTRIX_AUTO_LEAVE", "VELTRIX_AUTO_SCAN_ALL", "VELTRIX_AUTO_READ_STOP",
    "VELTRIX_AUTO_DISCOVERY_STOP", "VELTRIX_AUTO_IDENTIFY", "VELTRIX_AUTO_WALK",
    "VELTRIX_AUTO_UNLABELLED", "VELTRIX_AUTO_LABEL", "VELTRIX_AUTO_SETTINGS", "VELTRIX_AUTO_ABOUT",
    "VELTRIX_AUTO_HELP", "VELTRIX_AUTO_REPORT_PROBLEM", "VELTRIX_AUTO_LICENSES",
    "VELTRIX_AUTO_MODEL", "VELTRIX_AUTO_COMPLAINT", "VELTRIX_AUTO_FINISH", "VELTRIX_AUTO_CONFIG",
    "VELTRIX_AUTO_LINE_PLAN", "VELTRIX_AUTO_SWEEP", "VELTRIX_AUTO_REPAIR_SHEET", "VELTRIX_AUTO_RIG",
    "VELTRIX_AUTO_BEHAVIOUR", "VELTRIX_AUTO_WIRE", "VELTRIX_AUTO_GDTF", "VELTRIX_AUTO_SHARE",
    "VELTRIX_AUTO_TEMPLATE", "VELTRIX_AUTO_STANDARDS", "VELTRIX_AUTO_CHANNEL_WALK",
    "VELTRIX_AUTO_DMX", "VELTRIX_AUTO_COMPARE", "VELTRIX_AUTO_TEMPERATURE", "VELTRIX_AUTO_MONITOR",
    "VELTRIX_AUTO_LOAD", "VELTRIX_AUTO_MONITOR_LINE", "VELTRIX_AUTO_RECOVER", "VELTRIX_AUTO_BACKUP",
    "VELTRIX_AUTO_PIDS", "VELTRIX_AUTO_TOUR", "VELTRIX_AUTO_DESKTOP_FONT",
};

constexpr bool is_step_variable(std::string_view name) {
  for (std::string_view listed : kStepVariables)
    if (listed == name) return true;
  return false;
}

// The name of a step variable, one of kStepVariables.
class StepVariable {
 public:
  // A listed name; any other is refused when compiled.
  consteval StepVariable(const char* name) : name_(name) {  // NOLINT(google-explicit-constructor)
    if (!is_step_variable(name)) throw "not one of the scripted run's step variables";
  }
  // The listed variable of that name; none for any other.
  static std::optional<StepVariable> named(const QString& name) {
    for (std::string_view listed : kStepVariables)
      if (name == QLatin1String(listed.data(), static_cast<qsizetype>(listed.size())))
        return StepVariable(listed.data(), Listed{});
    return std::nullopt;
  }

  const char* c_str() const { return name_; }
  QString name() const { return QString::fromLatin1(name_); }

 private:
  struct Listed {};
  constexpr StepVariable(const char* name, Listed) : name_(name) {}
  const char* name_;
};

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
  void add(StepVariable variable, StepBody body) { bodies_[variable.name()] = std::move(body); }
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
