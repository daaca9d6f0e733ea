/*
 * Turns environment variables into calls on a ScriptTarget and into started steps. dispatch picks
 * one way to connect, and only the simulated ones go on to chain, which checks the remaining
 * variables one by one and starts a step for each accepted value. dispatch_late is a separate
 * entry for recovery, backup and the PID library. All steps go through start, which looks up the
 * body by variable name. The run itself keeps no progress: its methods are const and read the same
 * stored environment.
 */
#include "veltrix/ui/startup/script_run.hpp"

#include "veltrix/ui/startup/script_values.hpp"
#include "veltrix/ui/toolbox/whole_number.hpp"

namespace veltrix::ui {

ScriptRun::ScriptRun(ScriptEnvironment environment, const ScriptSteps& steps)
    : environment_(std::move(environment)), steps_(steps) {}

// Tells an unset variable (no value) from one that is set but empty; callers that treat both alike
// test for empty themselves.
std::optional<QString> ScriptRun::value(const char* variable) const {
  auto found = environment_.find(QString::fromLatin1(variable));
  if (found == environment_.end()) return std::nullopt;
  return found->second;
}

// Callers fill in only what is special to their step; the name and the environment are added here.
// The whole environment goes along because some steps read a second variable, as the repair sheet
// does with VELTRIX_AUTO_FINISH. A variable without a registered body is skipped.
void ScriptRun::start(ScriptTarget& target, StepVariable variable, StepContext context) const {
  const QString name = variable.name();
  const StepBody* body = steps_.find(name);
  if (!body) return;
  context.variable = name;
  context.environment = environment_;
  target.start(*body, std::move(context));
}

// Connect is tried before replay and replay before the simulator, and the first that applies wins.
// With both a replay and a simulator set, the replay is connected and no chained step starts.
ScriptRun::Outcome ScriptRun::dispatch(ScriptTarget& target) const {
  const auto is = [](const std::optional<QString>& value, const char* word) {
    return value && *value == QLatin1String(word);
  };

  const auto appearance = value("VELTRIX_AUTO_APPEARANCE");
  if (is(appearance, "dark"))
    target.set_appearance(ScriptTarget::Appearance::Dark);
  else if (is(appearance, "light"))
    target.set_appearance(ScriptTarget::Appearance::Light);

  if (const auto connect = value("VELTRIX_AUTO_CONNECT")) {
    if (*connect == QLatin1String("1") || *connect == QLatin1String("artnet")) {
      target.show_connect();
      return Outcome::Ended;
    }
    // Two or more characters are taken as a path. An empty value or any single character but "1"
    // connects nothing here and falls through to the replay.
    if (connect->size() >= 2) {
      target.connect_path(*connect);
      return Outcome::Ended;
    }
  }
  if (const auto replay = value("VELTRIX_AUTO_REPLAY"); replay && !replay->isEmpty()) {
    target.connect_replay(script_list(*replay));
    return Outcome::Ended;
  }

  const auto sim = value("VELTRIX_AUTO_SIM");
  const auto universe = value("VELTRIX_AUTO_UNIVERSE");
  // For the plain simulator the universe variable matters only as "line"; for the rig it is read
  // as a number, and text that is no number leaves the universe unset.
  if (is(sim, "1")) {
    target.connect_simulated();
    if (is(universe, "line")) start(target, "VELTRIX_AUTO_UNIVERSE", {});
  } else if (is(sim, "rig")) {
    target.connect_simulated_rig();
    StepContext rig;
    rig.value = *sim;
    if (universe) rig.universe = whole_number(*universe);
    rig.rig_filter = value("VELTRIX_AUTO_RIG_FILTER").value_or(QString());
    start(target, "VELTRIX_AUTO_SIM", std::move(rig));
  } else {
    return Outcome::Unscripted;
  }
  // Comes after the connect call, so every chained step is started with a connection already asked
  // for.
  chain(target);
  return Outcome::Simulated;
}

// Starts the steps in this order but does not wait for any of them to end. A step that depends on
// another has to wait for it itself.
void ScriptRun::chain(ScriptTarget& target) const {
  // A step with only its value: started when `accepts` takes the value.
  const auto plain = [&](StepVariable variable, auto accepts) {
    const auto found = value(variable.c_str());
    if (!found || !accepts(*found)) return;
    StepContext context;
    context.value = *found;
    start(target, variable, std::move(context));
  };
  const auto non_empty = [](const QString& v) { return !v.isEmpty(); };
  const auto flag = [](const QString& v) { return v == QLatin1String("1"); };
  // The matcher refers to the words without owning them, and they last only until the end of the
  // full expression. Pass it straight to the call, as below, and do not keep it in a variable.
  const auto one_of = [](std::initializer_list<const char*> words) {
    return [words](const QString& v) {
      for (const char* word : words)
        if (v == QLatin1String(word)) return true;
      return false;
    };
  };
  // A step whose value is a number of seconds.
  const auto timed = [&](StepVariable variable) {
    const auto found = value(variable.c_str());
    if (!found) return;
    // A value that cannot be read as seconds starts nothing.
    const auto seconds = script_seconds(*found);
    if (!seconds) return;
    StepContext context;
    context.value = *found;
    context.seconds = seconds;
    start(target, variable, std::move(context));
  };

  plain("VELTRIX_AUTO_UID", non_empty);
  timed("VELTRIX_AUTO_AGENT_STOP");
  if (const auto leave = value("VELTRIX_AUTO_LEAVE"))
    if (const auto parsed = leave_value(*leave)) {
      StepContext context;
      context.value = *leave;
      context.argument = parsed->units;
      context.seconds = parsed->delay;
      start(target, "VELTRIX_AUTO_LEAVE", std::move(context));
    }
  // Set directly on the target; there is no step for it.
  if (const auto presence = value("VELTRIX_AUTO_PRESENCE"))
    if (const auto every = script_seconds(*presence)) target.choose_presence_every(*every);
  plain("VELTRIX_AUTO_SCAN_ALL", one_of({"1", "stop"}));
  plain("VELTRIX_AUTO_READ_STOP", flag);
  timed("VELTRIX_AUTO_DISCOVERY_STOP");
  plain("VELTRIX_AUTO_IDENTIFY", flag);
  plain("VELTRIX_AUTO_WALK", flag);
  plain("VELTRIX_AUTO_UNLABELLED", flag);
  plain("VELTRIX_AUTO_LABEL", non_empty);
  plain("VELTRIX_AUTO_SETTINGS", one_of({"1", "general", "backups"}));
  plain("VELTRIX_AUTO_ABOUT", flag);
  {
    // One step serves both variables and starts when either has text. With only a search set, its
    // value is empty and the search text travels in help_search.
    const QString help = value("VELTRIX_AUTO_HELP").value_or(QString());
    const QString search = value("VELTRIX_AUTO_HELP_SEARCH").value_or(QString());
    if (!help.isEmpty() || !search.isEmpty()) {
      StepContext context;
      context.value = help;
      context.help = help;
      context.help_search = search;
      start(target, "VELTRIX_AUTO_HELP", std::move(context));
    }
  }
  plain("VELTRIX_AUTO_REPORT_PROBLEM", non_empty);
  plain("VELTRIX_AUTO_LICENSES", flag);
  if (value("VELTRIX_AUTO_VIEW") == QStringLiteral("monitor")) target.show_monitor_view();
  plain("VELTRIX_AUTO_MODEL", flag);
  plain("VELTRIX_AUTO_COMPLAINT", non_empty);
  plain("VELTRIX_AUTO_FINISH", non_empty);
  plain("VELTRIX_AUTO_CONFIG", non_empty);
  plain("VELTRIX_AUTO_LINE_PLAN", non_empty);
  plain("VELTRIX_AUTO_SWEEP", non_empty);
  plain("VELTRIX_AUTO_REPAIR_SHEET", non_empty);
  plain("VELTRIX_AUTO_RIG", one_of({"1", "every"}));
  plain("VELTRIX_AUTO_BEHAVIOUR", flag);
  plain("VELTRIX_AUTO_WIRE", non_empty);
  plain("VELTRIX_AUTO_GDTF", non_empty);
  plain("VELTRIX_AUTO_SHARE", non_empty);
  plain("VELTRIX_AUTO_TEMPLATE", non_empty);
  plain("VELTRIX_AUTO_STANDARDS", non_empty);
  plain("VELTRIX_AUTO_CHANNEL_WALK", non_empty);
  plain("VELTRIX_AUTO_DMX", non_empty);
  plain("VELTRIX_AUTO_COMPARE", flag);
  // The first unit is stored at once; the step starts only when there is a second one to go to.
  // Taking front() relies on temperature_value returning at least one unit.
  if (const auto temperature = value("VELTRIX_AUTO_TEMPERATURE"))
    if (const auto parsed = temperature_value(*temperature)) {
      target.store_temperature_unit(parsed->units.front());
      if (parsed->units.size() >= 2) {
        StepContext context;
        context.value = *temperature;
        context.units = parsed->units;
        context.seconds = parsed->interval;
        start(target, "VELTRIX_AUTO_TEMPERATURE", std::move(context));
      }
    }
  // The monitor steps show the monitor view first.
  const auto monitored = [&](StepVariable variable, auto accepts) {
    // The value is tested before the view is switched, so a rejected one leaves the view as it is.
    const auto found = value(variable.c_str());
    if (!found || !accepts(*found)) return;
    target.show_monitor_view();
    StepContext context;
    context.value = *found;
    start(target, variable, std::move(context));
  };
  monitored("VELTRIX_AUTO_MONITOR", [](const QString& v) {
    // The part after the "@" is not checked here; the step receives the value whole.
    return v == QLatin1String("1") || v.startsWith(QLatin1String("stop@")) || v.startsWith(QLatin1String("restart@"));
  });
  monitored("VELTRIX_AUTO_LOAD", [](const QString& v) { return !v.isEmpty() && v != QLatin1String("0"); });
  monitored("VELTRIX_AUTO_MONITOR_LINE", one_of({"1", "sensors"}));
  plain("VELTRIX_AUTO_TOUR", non_empty);
  plain("VELTRIX_AUTO_DESKTOP_FONT", non_empty);
}

// Handles the variables that chain leaves out. Recovery needs the recovery view to be showing,
// while backup and the PID library do not depend on it.
void ScriptRun::dispatch_late(ScriptTarget& target) const {
  if (const auto recover = value("VELTRIX_AUTO_RECOVER"); recover && !recover->isEmpty() && target.showing_recovery()) {
    const std::set<std::string> kinds = recover_kinds(*recover);
    const auto runs = target.interrupted();
    bool started = false;
    // Takes the first task whose kind was asked for, going by run and then by task, whatever the
    // order of the kinds in the value. If run 0 has no match and run 1 has two, the first of those
    // two is started and the search ends.
    for (std::size_t run = 0; run < runs.size() && !started; ++run)
      for (const auto& task : runs[run])
        if (kinds.count(task.kind) != 0) {
          StepContext context;
          context.value = *recover;
          context.run = run;
          context.task = task.id;
          start(target, "VELTRIX_AUTO_RECOVER", std::move(context));
          // The break leaves only the inner loop; this flag stops the outer one, so at most one
          // recovery starts.
          started = true;
          break;
        }
  }
  if (const auto backup = value("VELTRIX_AUTO_BACKUP"))
    // "now" takes no argument: it backs up now with or without its colon.
    if (const auto parsed = *backup == QLatin1String("now") ? VerbValue{*backup, QString()}
                                                            : verb_value(*backup)) {
      StepContext context;
      context.value = *backup;
      context.verb = parsed->verb;
      context.argument = parsed->argument;
      start(target, "VELTRIX_AUTO_BACKUP", std::move(context));
    }
  if (const auto pids = value("VELTRIX_AUTO_PIDS"); pids && !pids->isEmpty()) {
    // "stale" changes what is shown first and then starts the step like any other value.
    if (*pids == QLatin1String("stale")) target.show_pid_library_stale();
    StepContext context;
    context.value = *pids;
    start(target, "VELTRIX_AUTO_PIDS", std::move(context));
  }
}

}  // namespace veltrix::ui
