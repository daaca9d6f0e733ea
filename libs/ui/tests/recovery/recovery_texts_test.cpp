// The interrupted-work sheet's words as tables: the caption by program,
// who ran a task, the unit in a title, each kind's title and symbol, what
// a sweep and held output left, and what each action did.

#include <gtest/gtest.h>

#include "veltrix/ui/recovery/recovery_texts.hpp"

namespace veltrix::ui {
namespace recovery_texts_test {

using appmodel::HeldOutputState;
using Kind = InterruptedKind;

// The path is built from the pid, so runs made with the default share both: pid 42 gives
// "/run/bench-42.json". Tests that read the pid back in their expected text, such as "(pid 42)",
// depend on that default.
session::InterruptedRun run_of(const std::string& program, std::uint32_t pid = 42) {
  session::InterruptedRun run;
  run.path = "/run/bench-" + std::to_string(pid) + ".json";
  run.program = program;
  run.pid = pid;
  return run;
}

// Every task gets id 1 and the same port, so these tasks differ only in kind and unit. Without a
// uid the task names no unit at all. A uid that is given must parse, because the result is
// dereferenced without a check.
InterruptedTask task_of(Kind kind, std::optional<std::string> uid = std::nullopt) {
  InterruptedTask task;
  task.id = 1;
  task.kind = kind;
  if (uid) task.uid = *rdm::Uid::parse(*uid);
  task.port = "/dev/ttyUSB0";
  return task;
}

// A program gets its own sentence only when all runs share it and it is app, cli or mcp. Two cli
// runs still read as "The command line", while a mix, a program with no wording of its own and an
// empty list all fall back to the general sentence.
TEST(RecoveryTexts, CaptionByTheOneProgramOfEveryRun) {
  const std::pair<std::vector<std::string>, const char*> rows[] = {
      {{"app"}, "Veltrix quit while these were running."},
      {{"cli", "cli"}, "The command line quit while these were running."},
      {{"mcp"}, "An assistant's server quit while these were running."},
      {{"app", "cli"}, "These were left running when their programs quit."},
      {{"console"}, "These were left running when their programs quit."},
      {{}, "These were left running when their programs quit."},
  };
  for (const auto& [programs, caption] : rows) {
    std::vector<session::InterruptedRun> runs;
    for (const auto& program : programs) runs.push_back(run_of(program));
    EXPECT_EQ(recovery_subtitle(runs), QString::fromUtf8(caption)) << caption;
  }
}

// The app is named without its pid, and the other programs carry theirs, here the 42 that run_of
// gives by default. A program with no wording of its own, such as "console", is shown by its raw
// name.
TEST(RecoveryTexts, WhoRanIt) {
  const std::pair<const char*, const char*> rows[] = {
      {"app", "the app"},
      {"cli", "the command line (pid 42)"},
      {"mcp", "an assistant's server (pid 42)"},
      {"console", "console (pid 42)"},
  };
  for (const auto& [program, who] : rows) EXPECT_EQ(recovery_who(run_of(program)), QString::fromUtf8(who));
}

TEST(RecoveryTexts, TheUnitOfATitle) {
  constexpr const char* kNamed = "4D50:0A1B2C3D";
  appmodel::Fixture named;
  named.uid = kNamed;
  // The last expectation needs a title that differs from the UID. If the two were equal it could
  // not tell a named fixture from a bare one, so the test stops here instead.
  ASSERT_NE(named.title(), named.uid) << "a manufacturer the table names";
  // A manufacturer code the table does not name: the title is the UID.
  appmodel::Fixture bare;
  // Three codes are tried because the manufacturer table may come to name one of them. The loop
  // stops at the first whose title is still its UID, and bare keeps that one. If all three are
  // named, the assertion after the loop fails and a new code is needed.
  for (const char* uid : {"7A7A:00000042", "6B6B:00000042", "5C5C:00000042"}) {
    bare.uid = uid;
    if (bare.title() == bare.uid) break;
  }
  ASSERT_EQ(bare.title(), bare.uid);
  const std::vector<appmodel::Fixture> fixtures{named, bare};
  // The four cases in turn: a task with no unit, a unit that is not among the fixtures, a fixture
  // whose title is only its UID, and one with a real title. Only the last is written as title and
  // UID together; the bare one does not repeat its UID in brackets.
  EXPECT_EQ(recovery_unit(task_of(Kind::Walk), fixtures), "no fixture");
  EXPECT_EQ(recovery_unit(task_of(Kind::Walk, "7FF1:00000099"), fixtures), "7FF1:00000099");
  EXPECT_EQ(recovery_unit(task_of(Kind::Walk, bare.uid), fixtures), QString::fromStdString(bare.uid));
  EXPECT_EQ(recovery_unit(task_of(Kind::Walk, kNamed), fixtures),
            QString::fromStdString(named.title()) + " (" + kNamed + ")");
}

TEST(RecoveryTexts, TitlesAndSymbolsByKind) {
  // Each title takes the unit text as passed, here "X", except the restore's, which leaves it out
  // because a restore is not about one unit.
  const std::tuple<Kind, const char*, const char*> rows[] = {
      {Kind::Monitor, "Monitoring X", "waveform.path.ecg"},
      {Kind::Walk, "Channel walk of X", "list.bullet.rectangle"},
      {Kind::Load, "Load on X", "bolt"},
      {Kind::Output, "DMX held for X", "slider.horizontal.3"},
      {Kind::Sweep, "Mode sweep of X", "square.stack.3d.down.right"},
      {Kind::Restore, "Restore from a backup", "exclamationmark.triangle"},
  };
  for (const auto& [kind, title, symbol] : rows) {
    EXPECT_EQ(recovery_title(kind, "X"), title);
    EXPECT_EQ(recovery_symbol(kind), symbol);
  }
}

TEST(RecoveryTexts, WhatASweepLeft) {
  InterruptedTask sweep = task_of(Kind::Sweep);
  // With no sweep state saved there is nothing to compare or to go back to, so the line asks for a
  // check by hand and no put back is offered.
  EXPECT_EQ(sweep_line(sweep)->text, "It quit before noting where the unit was. Check the unit's mode in its report.");
  EXPECT_FALSE(offers_put_back(sweep));
  // The three values are the personality before the sweep, the address before it, and the
  // personality it last set. Here 2 and 2 are equal, so the unit counts as not moved and there is
  // no caution.
  sweep.sweep = state::running::SweepState{2, 101, 2};
  EXPECT_EQ(*sweep_line(sweep),
            (MarkedLine{"It had not moved the unit from personality 2 at address 101, so there is nothing to put back.",
                        {}, false}));
  EXPECT_FALSE(offers_put_back(sweep));
  // Now the last personality, 3, differs from the first, 2. That difference alone turns the line
  // into a caution and makes offers_put_back true.
  sweep.sweep = state::running::SweepState{2, 101, 3};
  EXPECT_EQ(*sweep_line(sweep), (MarkedLine{QString::fromUtf8("It was left in personality 3. It was in personality 2 at "
                                                              "address 101 — a console patched to it sees the wrong "
                                                              "mode until it is put back."),
                                            "exclamationmark.triangle", true}));
  EXPECT_TRUE(offers_put_back(sweep));
  // A task of another kind has no sweep line at all, rather than an empty one.
  EXPECT_FALSE(sweep_line(task_of(Kind::Walk)));
}

TEST(RecoveryTexts, WhatBecameOfHeldOutput) {
  const InterruptedTask held = task_of(Kind::Output);
  const QString start = "It was holding DMX on /dev/ttyUSB0";
  using S = HeldOutputState::Kind;
  // Each row gives the state, the words that follow the shared start, the symbol and whether it is
  // a caution. The caution is set in two cases: a line not reopened, and a node result whose flag
  // is false. A node's own message is put in word for word, so "no route to host" keeps its small
  // first letter.
  const std::tuple<HeldOutputState, QString, const char*, bool> rows[] = {
      {{S::Reopened, std::nullopt}, " when it quit. Output ended when the line was reopened.", "lightbulb.slash", false},
      {{S::Reopening, std::nullopt}, QString::fromUtf8(" when it quit. Reopening the line, which ends it…"), "lightbulb",
       false},
      {{S::NotReopened, std::nullopt},
       QString::fromUtf8(" when it quit, and that line has not been reopened. The fixture may still be lit — connect to "
                         "that widget, or unplug it."),
       "lightbulb.max", true},
      {{S::EndingAtNode, std::nullopt},
       QString::fromUtf8(" through a node when it quit. A node keeps its last frame up, so it is being sent every "
                         "channel at zero…"),
       "lightbulb", false},
      {{S::NodeResult, appmodel::NodeOutputResult{"Sent zero to universe 1.", true}},
       " through a node when it quit. Sent zero to universe 1.", "lightbulb.slash", false},
      {{S::NodeResult, appmodel::NodeOutputResult{"no route to host", false}},
       " through a node when it quit. no route to host", "lightbulb.max", true},
  };
  for (const auto& [state, rest, symbol, caution] : rows)
    EXPECT_EQ(output_line(held, state), (MarkedLine{start + rest, symbol, caution})) << rest.toStdString();
  // A copy is changed so that held stays as the table used it. Holding output is enough to show
  // the line until the task is also marked simulated, which hides it again.
  InterruptedTask simulated = held;
  simulated.holds_output = true;
  EXPECT_TRUE(shows_output(simulated));
  simulated.simulated = true;
  EXPECT_FALSE(shows_output(simulated));
}

TEST(RecoveryTexts, WhatEachActionDid) {
  tasks::monitor::SessionSummary summary;
  summary.polls = 1204;
  summary.silent_polls = 3;
  // One summary is reused and changed step by step, so each expectation carries over the earlier
  // values. 90,500 ms is written as 90.5 s, and 400 ms below as 0.4 s rather than being rounded
  // down to zero.
  summary.duration_ms = 90'500;
  EXPECT_EQ(outcome_said(appmodel::RecoveryClosed{summary}),
            "Closed: 1,204 polls over 90.5 s, 3 unanswered. Marked as ended by a crash.");
  summary.duration_ms = 400;
  EXPECT_EQ(outcome_said(appmodel::RecoveryClosed{summary}),
            "Closed: 1,204 polls over 0.4 s, 3 unanswered. Marked as ended by a crash.");
  // One poll takes the singular. The silent count stays at 3, more than the polls, which does not
  // matter here because each number is written on its own.
  summary.polls = 1;
  EXPECT_EQ(outcome_said(appmodel::RecoveryClosed{summary}),
            "Closed: 1 poll over 0.4 s, 3 unanswered. Marked as ended by a crash.");
  // Only the file name is said, not the folders before it.
  EXPECT_EQ(outcome_said(appmodel::RecoveryFiled{"/data/captures/7FF1/2026-12-18-walk.json"}),
            "Filed as incomplete: 2026-12-18-walk.json");
  // The steps are already whole sentences, so they are joined with a space and nothing is added.
  EXPECT_EQ(outcome_said(appmodel::RecoveryPutBack{{"Personality set to 2.", "Address set to 101."}}),
            "Personality set to 2. Address set to 101.");
  EXPECT_EQ(outcome_said(appmodel::RecoveryKept{}), "Kept as it is, with no summary.");
  EXPECT_EQ(outcome_said(appmodel::RecoveryDiscarded{}), "Discarded.");
  EXPECT_EQ(outcome_said(appmodel::RecoveryResumed{}), "Resumed.");
}

}  // namespace recovery_texts_test
}  // namespace veltrix::ui
