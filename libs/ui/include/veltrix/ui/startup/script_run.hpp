#pragma once
// ScriptRun: the scripted run's dispatch. It reads the VELTRIX_AUTO_*
// variables from one environment snapshot in their fixed order, does the
// small inline work some of them ask for (appearance, the first line, the
// presence interval, the unit pane's view, the default temperature unit,
// the stale-library notice) and starts the registered step of every
// variable set to a value it accepts. A scripted connection
// (VELTRIX_AUTO_CONNECT, VELTRIX_AUTO_REPLAY) ends the dispatch; only the
// simulated line or rig (VELTRIX_AUTO_SIM "1" or "rig") opens the chain of
// line steps; recovery, backup and the PID library are looked at last, in
// every start-up the dispatch did not end.
//
// The dispatch acts through a ScriptTarget: the model and main window in the
// program, a recording one in tests.
//
//   ScriptRun run(process_environment(), steps);
//   const auto outcome = run.dispatch(target);
//   if (outcome == ScriptRun::Outcome::Unscripted) connect_first_line(&model);
//   if (outcome != ScriptRun::Outcome::Ended) run.dispatch_late(target);

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "veltrix/ui/startup/script_step.hpp"

namespace veltrix::ui {

class ScriptTarget {
 public:
  enum class Appearance { Dark, Light };
  struct Task {
    std::uint64_t id = 0;
    std::string kind;  // "monitor", "walk", "load", "output", "sweep"
  };

  virtual ~ScriptTarget() = default;
  virtual void set_appearance(Appearance appearance) = 0;
  // The connection dialog, now (not deferred behind the recovery sheet).
  virtual void show_connect() = 0;
  virtual void connect_path(const QString& path) = 0;
  virtual void connect_replay(const QStringList& logs) = 0;
  virtual void connect_simulated() = 0;
  virtual void connect_simulated_rig() = 0;
  virtual void choose_presence_every(std::chrono::milliseconds every) = 0;
  virtual void show_monitor_view() = 0;
  virtual void store_temperature_unit(const QString& name) = 0;
  virtual void show_pid_library_stale() = 0;
  // Whether the interrupted-work sheet shows, and the tasks of each run it lists.
  virtual bool showing_recovery() const = 0;
  virtual std::vector<std::vector<Task>> interrupted() const = 0;
  // Starts the step once the start-up has returned.
  virtual void start(const StepBody& body, StepContext context) = 0;
};

class ScriptRun {
 public:
  enum class Outcome {
    Ended,       // a scripted connection took effect: nothing more
    Simulated,   // the simulator connected and the chain of steps started
    Unscripted,  // the start-up decides the first line itself
  };

  ScriptRun(ScriptEnvironment environment, const ScriptSteps& steps);

  // Appearance, the scripted connection and, with the simulator, the chain.
  Outcome dispatch(ScriptTarget& target) const;
  // Recovery, backup and the PID library (after the first line is decided).
  void dispatch_late(ScriptTarget& target) const;

  const ScriptEnvironment& environment() const { return environment_; }

 private:
  std::optional<QString> value(const char* variable) const;
  void start(ScriptTarget& target, StepVariable variable, StepContext context) const;
  void chain(ScriptTarget& target) const;

  ScriptEnvironment environment_;
  const ScriptSteps& steps_;
};

}  // namespace veltrix::ui
