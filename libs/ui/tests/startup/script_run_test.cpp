// The scripted run's value forms as tables, and its dispatch on a target
// that records what it was asked: the order and gates of the variables,
// the inline work, and which steps start with what.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "veltrix/ui/startup/script_run.hpp"
#include "veltrix/ui/startup/script_values.hpp"
#include "veltrix/ui/startup/startup.hpp"
#include "veltrix/ui/toolbox/whole_number.hpp"

namespace veltrix::ui {
namespace script_run_test {

using namespace std::chrono_literals;

// script_number takes the whole text or nothing: a blank at either end, a second sign, a
// hexadecimal form or a decimal comma gives no number. Infinity does pass as a number, so a caller
// that needs a finite one has to check for itself, as script_seconds does.
TEST(ScriptValues, NumbersAndSeconds) {
  const std::pair<const char*, std::optional<double>> numbers[] = {
      {"2.5", 2.5}, {"+3", 3.0}, {"-1", -1.0}, {"1e2", 100.0}, {".5", 0.5},
      {" 2", std::nullopt}, {"2 ", std::nullopt}, {"x", std::nullopt}, {"", std::nullopt},
      {"+-1", std::nullopt}, {"0x10", std::nullopt}, {"1,5", std::nullopt},
  };
  for (const auto& [text, number] : numbers) EXPECT_EQ(script_number(text), number) << text;
  EXPECT_TRUE(std::isinf(*script_number("inf")));

  // A negative time becomes zero instead of being refused, and 0.0004 s is less than a millisecond
  // and becomes zero too. What cannot be held as milliseconds gives nothing: infinity, "nan", and
  // 1e300, which is a valid number but far too large a count.
  const std::pair<const char*, std::optional<std::chrono::milliseconds>> seconds[] = {
      {"0", 0ms}, {"2.5", 2500ms}, {"-3", 0ms}, {"0.0004", 0ms},
      {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e300", std::nullopt}, {"1e400", std::nullopt},
      {"abc", std::nullopt},
  };
  for (const auto& [text, span] : seconds) EXPECT_EQ(script_seconds(text), span) << text;
}

TEST(ScriptValues, ListsIntegersAndVerbs) {
  EXPECT_EQ(script_list("a.jsonl,,b.jsonl"), (QStringList{"a.jsonl", "b.jsonl"}));
  EXPECT_EQ(script_list(",,"), QStringList{});
  EXPECT_EQ(script_list(" a , b"), (QStringList{" a ", " b"}));  // never trimmed

  // The table goes to both ends of the 64-bit range, and the first number above it gives nothing
  // instead of wrapping round. A decimal form such as "2.0" is not a whole number here, although
  // script_number would read it.
  const std::pair<const char*, std::optional<std::int64_t>> integers[] = {
      {"2", 2}, {"+2", 2}, {"-7", -7}, {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN}, {"9223372036854775808", std::nullopt},
      {"line", std::nullopt}, {"2.0", std::nullopt}, {"", std::nullopt}, {"+", std::nullopt}, {" 2", std::nullopt},
  };
  for (const auto& [text, number] : integers) EXPECT_EQ(whole_number(text), number) << text;

  // Without a colon there is no verb at all, which differs from ":x", where the verb is there but
  // empty. The cut is at the first colon only, so a path may have colons of its own.
  EXPECT_FALSE(verb_value("write"));
  EXPECT_EQ(verb_value("write:/tmp/a:b")->verb, "write");
  EXPECT_EQ(verb_value("write:/tmp/a:b")->argument, "/tmp/a:b");
  EXPECT_EQ(verb_value(":x")->verb, "");
}

TEST(ScriptValues, LeaveCutsOnceAtTheFirstAtAfterTheUnits) {
  struct Row {
    const char* value;
    std::optional<QString> units;
    std::chrono::milliseconds delay;
  };
  const Row rows[] = {
      {"all", QString("all"), 0ms},
      {"A,B@3", QString("A,B"), 3000ms},
      {"A@x", QString("A"), 0ms},
      {"@5", QString("5"), 0ms},       // the number is the unit text
      {"@@A@1.5", QString("A"), 1500ms},
      {"A@1@2", QString("A"), 0ms},    // "1@2" is no number
      {"A@@2", QString("A"), 0ms},     // "@2" is no number
      {"A@", QString("A"), 0ms},
      {"@@@", std::nullopt, 0ms},
  };
  for (const Row& row : rows) {
    const auto leave = leave_value(row.value);
    ASSERT_EQ(leave.has_value(), row.units.has_value()) << row.value;
    // The line above has checked that both sides agree, so a missing result is the expected one
    // here and there is nothing further to compare.
    if (!leave) continue;
    EXPECT_EQ(leave->units, *row.units) << row.value;
    EXPECT_EQ(leave->delay, row.delay) << row.value;
  }
}

// Units are matched by their exact names and unknown ones are left out, so "Kelvin" is dropped
// from the list. The interval after the "@" is 10 s when it is missing or cannot be read.
TEST(ScriptValues, TemperatureUnitsAndInterval) {
  const auto one = temperature_value("celsius");
  ASSERT_TRUE(one);
  EXPECT_EQ(one->units, QStringList{"celsius"});
  EXPECT_EQ(one->interval, 10000ms);
  const auto two = temperature_value("celsius,Kelvin,fahrenheit@5");
  ASSERT_TRUE(two);
  EXPECT_EQ(two->units, (QStringList{"celsius", "fahrenheit"}));
  EXPECT_EQ(two->interval, 5000ms);
  EXPECT_EQ(temperature_value("@@celsius,system@@2")->interval, 2000ms);  // empty pieces dropped
  EXPECT_EQ(temperature_value("celsius@soon")->interval, 10000ms);
  // A value that leaves no known unit gives no result, whether it is empty once cut or only
  // spelled with a capital.
  EXPECT_FALSE(temperature_value("@@"));
  EXPECT_FALSE(temperature_value("Celsius"));
}

// Each word picks the kinds of interrupted task it can act on. "Close" with a capital is not the
// word "close": it picks the walk, as "file" does.
TEST(ScriptValues, RecoveryWordsPickTaskKinds) {
  using Kinds = std::set<std::string>;
  EXPECT_EQ(recover_kinds("close"), Kinds{"monitor"});
  EXPECT_EQ(recover_kinds("keep"), Kinds{"monitor"});
  EXPECT_EQ(recover_kinds("discard"), (Kinds{"monitor", "walk"}));
  EXPECT_EQ(recover_kinds("done"), (Kinds{"monitor", "walk", "load", "output", "sweep"}));
  EXPECT_EQ(recover_kinds("file"), Kinds{"walk"});
  EXPECT_EQ(recover_kinds("Close"), Kinds{"walk"});
}

// Notes every call; starts nothing.
class RecordingTarget final : public ScriptTarget {
 public:
  void set_appearance(Appearance a) override { said << (a == Appearance::Dark ? "dark" : "light"); }
  void show_connect() override { said << "dialog"; }
  void connect_path(const QString& path) override { said << "serial " + path; }
  void connect_replay(const QStringList& logs) override { said << "replay " + logs.join('|'); }
  void connect_simulated() override { said << "simulator"; }
  void connect_simulated_rig() override { said << "rig"; }
  void choose_presence_every(std::chrono::milliseconds every) override {
    said << QStringLiteral("presence %1").arg(every.count());
  }
  void show_monitor_view() override { said << "monitor view"; }
  void store_temperature_unit(const QString& name) override { said << "unit " + name; }
  void show_pid_library_stale() override { said << "stale"; }
  // These two answers come from the fields below, so a test decides whether the recovery sheet
  // shows and what was interrupted.
  bool showing_recovery() const override { return recovering; }
  std::vector<std::vector<Task>> interrupted() const override { return runs; }
  // The body is not run; the step's name without its prefix and its context are noted. The name
  // must be read first, because the context is moved away on the line after.
  void start(const StepBody&, StepContext context) override {
    said << "step " + context.variable.mid(QStringLiteral("VELTRIX_AUTO_").size());
    started.push_back(std::move(context));
  }

  // Calls are kept in the order they came, so comparing this list checks the order of the dispatch
  // as well as its choices.
  QStringList said;
  std::vector<StepContext> started;
  bool recovering = false;
  // One inner list for each interrupted run, holding its tasks; a step's run number is the
  // position in the outer list.
  std::vector<std::vector<Task>> runs;
};

// A table of steps that do nothing, since the target only notes them. It leaves some variables
// out, WIRE among them, so the rows can show what happens to a step that is not registered. The
// names here must be real step variables, because the result of the lookup is used without a
// check.
ScriptSteps every_step() {
  ScriptSteps steps;
  for (const char* name : {"SIM", "UNIVERSE", "UID", "AGENT_STOP", "LEAVE", "SCAN_ALL", "READ_STOP",
                           "DISCOVERY_STOP", "IDENTIFY", "LABEL", "HELP", "TEMPERATURE", "MONITOR", "LOAD",
                           "RECOVER", "BACKUP", "PIDS"})
    steps.add(*StepVariable::named(QStringLiteral("VELTRIX_AUTO_") + name), [](StepHost, StepContext) {});
  return steps;
}

// Goes through the two halves of the dispatch in the order the program needs: the late half is
// skipped once the first has ended the run. The "(unscripted)" mark is added last, so it stands
// after late steps in the expected lists, as in "step BACKUP", "(unscripted)".
QStringList dispatched(const ScriptEnvironment& environment, RecordingTarget& target) {
  const ScriptSteps steps = every_step();
  const ScriptRun run(environment, steps);
  const auto outcome = run.dispatch(target);
  if (outcome != ScriptRun::Outcome::Ended) run.dispatch_late(target);
  if (outcome == ScriptRun::Outcome::Unscripted) target.said << "(unscripted)";
  return target.said;
}

// Starts from a new target, so no call from an earlier row is left in the list.
QStringList dispatched(const ScriptEnvironment& environment) {
  RecordingTarget target;
  return dispatched(environment, target);
}

TEST(ScriptRun, OrderAndGatesOfTheVariables) {
  struct Row {
    ScriptEnvironment environment;
    QStringList said;
  };
  // A row without a connection ends in "(unscripted)" even if a late step or the appearance was
  // acted on. A value the dispatch does not accept starts nothing and is no error: SIM "2"
  // connects nothing, AGENT_STOP "soon" is missing from the chain, and LOAD "0" starts no load.
  // UNIVERSE "2" does nothing on the plain simulator, and on the rig the universe starts no step
  // of its own.
  const Row rows[] = {
      {{}, {"(unscripted)"}},
      // A serial path wins over the simulator; nothing after it is looked at.
      {{{"VELTRIX_AUTO_CONNECT", "/dev/ttyUSB0"}, {"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_BACKUP", "now:x"}},
       {"serial /dev/ttyUSB0"}},
      {{{"VELTRIX_AUTO_CONNECT", "artnet"}, {"VELTRIX_AUTO_SIM", "1"}}, {"dialog"}},
      // One character other than "1" passes on.
      {{{"VELTRIX_AUTO_CONNECT", "x"}, {"VELTRIX_AUTO_SIM", "1"}}, {"simulator"}},
      {{{"VELTRIX_AUTO_REPLAY", "a.jsonl,,b.jsonl"}}, {"replay a.jsonl|b.jsonl"}},
      {{{"VELTRIX_AUTO_REPLAY", ","}}, {"replay "}},
      {{{"VELTRIX_AUTO_APPEARANCE", "Dark"}, {"VELTRIX_AUTO_SIM", "2"}}, {"(unscripted)"}},
      {{{"VELTRIX_AUTO_APPEARANCE", "dark"}}, {"dark", "(unscripted)"}},
      // Line steps only with the simulator; late ones always.
      {{{"VELTRIX_AUTO_LABEL", "Spot"}, {"VELTRIX_AUTO_BACKUP", "now:"}}, {"step BACKUP", "(unscripted)"}},
      {{{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_LABEL", "Spot"}}, {"simulator", "step LABEL"}},
      {{{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_IDENTIFY", "true"}}, {"simulator"}},
      {{{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_PRESENCE", "x"}}, {"simulator"}},
      {{{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_PRESENCE", "2.5"}}, {"simulator", "presence 2500"}},
      {{{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_VIEW", "report"}}, {"simulator"}},
      {{{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_UNIVERSE", "2"}}, {"simulator"}},
      {{{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_UNIVERSE", "line"}}, {"simulator", "step UNIVERSE"}},
      {{{"VELTRIX_AUTO_SIM", "rig"}, {"VELTRIX_AUTO_UNIVERSE", "line"}}, {"rig", "step SIM"}},
      // The chain in its order, whatever the environment's.
      {{{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_SCAN_ALL", "1"}, {"VELTRIX_AUTO_UID", "A"},
        {"VELTRIX_AUTO_DISCOVERY_STOP", "0"}, {"VELTRIX_AUTO_AGENT_STOP", "soon"}, {"VELTRIX_AUTO_READ_STOP", "1"}},
       {"simulator", "step UID", "step SCAN_ALL", "step READ_STOP", "step DISCOVERY_STOP"}},
      {{{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_SCAN_ALL", "Stop"}}, {"simulator"}},
      // Inline work before the monitor steps; an unregistered step is passed over.
      {{{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_MONITOR", "stop@3"}, {"VELTRIX_AUTO_LOAD", "0"}},
       {"simulator", "monitor view", "step MONITOR"}},
      {{{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_MONITOR", "stop"}}, {"simulator"}},
      {{{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_WIRE", "open"}}, {"simulator"}},
      {{{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_TEMPERATURE", "celsius"}}, {"simulator", "unit celsius"}},
      {{{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_TEMPERATURE", "celsius,fahrenheit@5"}},
       {"simulator", "unit celsius", "step TEMPERATURE"}},
      {{{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_TEMPERATURE", "@@"}}, {"simulator"}},
      {{{"VELTRIX_AUTO_BACKUP", "now"}}, {"step BACKUP", "(unscripted)"}},
      {{{"VELTRIX_AUTO_BACKUP", "write"}}, {"(unscripted)"}},  // a folder is wanted
      {{{"VELTRIX_AUTO_PIDS", "stale"}}, {"stale", "step PIDS", "(unscripted)"}},
      {{{"VELTRIX_AUTO_RECOVER", "file"}}, {"(unscripted)"}},  // no sheet shows
  };
  for (const Row& row : rows) {
    // The environment is written out beside a failure, since the rows have no names.
    QStringList keys;
    for (const auto& [key, value] : row.environment) keys << key + "=" + value;
    EXPECT_EQ(dispatched(row.environment), row.said) << keys.join(' ').toStdString();
  }
}

TEST(ScriptRun, StepsAreGivenWhatTheirValuesSay) {
  RecordingTarget target;
  // Six variables make four steps: the universe and the filter go into the rig's own step, and the
  // help search starts the help step although no page is named.
  dispatched({{"VELTRIX_AUTO_SIM", "rig"},
              {"VELTRIX_AUTO_UNIVERSE", "+2"},
              {"VELTRIX_AUTO_RIG_FILTER", "problems"},
              {"VELTRIX_AUTO_LEAVE", "@@A,B@3"},
              {"VELTRIX_AUTO_AGENT_STOP", "1.5"},
              {"VELTRIX_AUTO_HELP_SEARCH", "dmx"}},
             target);
  // This has to stop the test on failure, because the lines below index the list by position.
  ASSERT_EQ(target.started.size(), 4u);
  const StepContext& rig = target.started[0];
  EXPECT_EQ(rig.universe, 2);
  EXPECT_EQ(rig.rig_filter, "problems");
  // The rig's step gets the environment as it was given, with the leave value uncut, while the
  // leave step below gets it already split into "A,B" and 3000 ms.
  EXPECT_EQ(rig.environment.at("VELTRIX_AUTO_LEAVE"), "@@A,B@3");
  EXPECT_EQ(target.started[1].variable, "VELTRIX_AUTO_AGENT_STOP");
  EXPECT_EQ(target.started[1].seconds, 1500ms);
  EXPECT_EQ(target.started[2].argument, "A,B");
  EXPECT_EQ(target.started[2].seconds, 3000ms);
  // The help step with an empty page and the search.
  EXPECT_EQ(target.started[3].variable, "VELTRIX_AUTO_HELP");
  // The page is empty rather than absent, because only the search was set.
  EXPECT_EQ(target.started[3].help, "");
  EXPECT_EQ(target.started[3].help_search, "dmx");
}

TEST(ScriptRun, RecoveryStartsOnTheFirstTaskOfItsKinds) {
  RecordingTarget target;
  target.recovering = true;
  // "discard" takes monitor and walk tasks. The first run holds neither, so the search goes on to
  // the second and stops at task 3, giving run 1 and task 3.
  target.runs = {{{1, "load"}, {2, "output"}}, {{3, "monitor"}, {4, "walk"}, {5, "walk"}}};
  dispatched({{"VELTRIX_AUTO_RECOVER", "discard"}}, target);
  ASSERT_EQ(target.started.size(), 1u);
  EXPECT_EQ(target.started[0].run, 1u);
  EXPECT_EQ(target.started[0].task, 3u);

  RecordingTarget walking;
  walking.recovering = true;
  walking.runs = target.runs;
  dispatched({{"VELTRIX_AUTO_RECOVER", "file"}}, walking);
  ASSERT_EQ(walking.started.size(), 1u);
  // With the same runs "file" takes walks only: task 3 is a monitor and is passed over, and of the
  // two walks the first, 4, is taken.
  EXPECT_EQ(walking.started[0].task, 4u);

  RecordingTarget none;
  none.recovering = true;
  none.runs = {{{1, "load"}}};
  dispatched({{"VELTRIX_AUTO_RECOVER", "close"}}, none);
  // The sheet shows, but the only task is a load and "close" wants a monitor, so no step starts.
  EXPECT_TRUE(none.started.empty());
}

// The program's table holds a body under every step variable and under no
// other name; and every step variable, alone on the simulated line with a
// value its step accepts, reaches the target, so the dispatch starts each.
TEST(ScriptRun, EveryStepVariableHasItsBodyRegistered) {
  std::set<std::string> listed(std::begin(kStepVariables), std::end(kStepVariables));
  std::set<std::string> registered;
  for (const auto& [name, body] : standard_steps().bodies()) registered.insert(name.toStdString());
  // Comparing the whole sets catches both a listed variable without a body and a body under a name
  // that is not listed.
  EXPECT_EQ(registered, listed);
  EXPECT_FALSE(StepVariable::named("VELTRIX_AUTO_CONNECT")) << "connecting is the dispatch's own work";

  // One value for each variable that its gate lets through; the value matters only for getting the
  // step started, as the bodies are not run.
  const std::pair<const char*, const char*> accepted[] = {
      {"UID", "4D50:0A1B2C3D"}, {"AGENT_STOP", "1"}, {"LEAVE", "4D50:0A1B2C3D"}, {"SCAN_ALL", "1"},
      {"READ_STOP", "1"}, {"DISCOVERY_STOP", "0"}, {"IDENTIFY", "1"}, {"WALK", "1"}, {"UNLABELLED", "1"},
      {"LABEL", "Spot"}, {"SETTINGS", "1"}, {"ABOUT", "1"}, {"HELP", "report"}, {"REPORT_PROBLEM", "/tmp/x"},
      {"LICENSES", "1"}, {"MODEL", "1"}, {"COMPLAINT", "overheats"}, {"FINISH", "done"}, {"CONFIG", "2"},
      {"LINE_PLAN", "open"}, {"SWEEP", "setup"}, {"REPAIR_SHEET", "1"}, {"RIG", "every"}, {"BEHAVIOUR", "1"},
      {"WIRE", "open"}, {"GDTF", "library"}, {"SHARE", "1"}, {"TEMPLATE", "open"}, {"STANDARDS", "file"},
      {"CHANNEL_WALK", "1"}, {"DMX", "1=255"}, {"COMPARE", "1"}, {"TEMPERATURE", "celsius,fahrenheit@2"},
      {"MONITOR", "1"}, {"LOAD", "sheet"}, {"MONITOR_LINE", "1"}, {"UNIVERSE", "line"}, {"BACKUP", "now:x"},
      {"PIDS", "expand"}, {"RECOVER", "file"}, {"TOUR", "tour/faults.txt"}, {"DESKTOP_FONT", "font/windows.txt"},
  };
  std::set<std::string> tried{"VELTRIX_AUTO_SIM"};  // the rig's, below
  for (const auto& [name, value] : accepted) tried.insert(std::string("VELTRIX_AUTO_") + name);
  // Adding a step variable without giving it a row above fails here, so the loop below cannot
  // quietly miss one.
  EXPECT_EQ(tried, listed) << "each step variable needs a value its step accepts here";
  for (const auto& [name, value] : accepted) {
    const QString variable = QStringLiteral("VELTRIX_AUTO_") + name;
    RecordingTarget target;
    // The recovery step needs a sheet showing and a task of its kind. The walk set here fits the
    // value "file"; it is given to every row, where the other variables do not need it.
    target.recovering = true;
    target.runs = {{{1, "walk"}}};
    const ScriptRun run({{"VELTRIX_AUTO_SIM", "1"}, {variable, value}}, standard_steps());
    if (run.dispatch(target) != ScriptRun::Outcome::Ended) run.dispatch_late(target);
    // The step is looked for among the calls rather than compared with the whole list, since the
    // connection and inline work are noted there too.
    EXPECT_TRUE(target.said.contains(QStringLiteral("step ") + name)) << name << ": " << target.said.join(", ").toStdString();
  }
  // The simulated rig's own step.
  RecordingTarget rig;
  // The plain simulator starts no step under SIM, so this variable is tried apart, with the value
  // "rig".
  const ScriptRun run({{"VELTRIX_AUTO_SIM", "rig"}, {"VELTRIX_AUTO_UNIVERSE", "2"}}, standard_steps());
  run.dispatch(rig);
  EXPECT_TRUE(rig.said.contains("step SIM")) << rig.said.join(", ").toStdString();
}

}  // namespace script_run_test
}  // namespace veltrix::ui
