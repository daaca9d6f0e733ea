// The interrupted-work sheet over markers a dead bench process left: what
// only needs reporting is dismissed once the sheet closes, the connect
// dialog waits for the sheet, a discard takes two presses on one task, an
// action that fails leaves its task offered, the refusals of put back and
// resume, and the output a run left on an Art-Net node ended at start-up.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "held_pty.hpp"
#include "model_fixture.hpp"
#include "recovery/dead_run.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::appmodel {
namespace recovery_test {

using running::TaskKind;
using testing::wait_until;

// Drives the recovery model over markers written by DeadRun and checks the state behind the sheet:
// the tasks offered, those being worked on, their outcomes, the discard question and what became
// of held outputs. A DeadRun must exist before read_interrupted, which looks in the folder it
// points to. Actions name a task by marker path and id and finish in the background, so the tests
// look at `working` right after a call and at outcomes once idle() holds. Connections, fixtures
// and ports are set through TestAccess, so no real widget is needed.
const std::string kUnit = "7FF0:00000001";

// `was` is the mode before the sweep and `now` the one it left. Equal values mean there is nothing
// to put back, so such a task is only reported.
running::Task sweep_of(std::uint64_t id, std::uint8_t was, std::uint8_t now) {
  running::Task task = task_of(id, TaskKind::Sweep, kUnit);
  task.sweep = running::SweepState{was, 1, now};
  return task;
}

// Keeps the simulated port task_of gives it; a test about a real port has to clear `simulated` and
// name the port itself.
running::Task output_of(std::uint64_t id) {
  running::Task task = task_of(id, TaskKind::Output);
  task.holds_output = true;
  return task;
}

struct RecoveryBench {
  // Comes before the model so that the services outlive it.
  ModelServicesForTest test;
  std::unique_ptr<AppModel> model = std::make_unique<AppModel>(test.services());
  // The same string the model uses for its working set, its outcomes and the discard question,
  // such as the marker's path followed by "#1".
  std::string key(const DeadRun& run, std::uint64_t id) const {
    return run.path() + "#" + std::to_string(id);
  }
  // Also true when nothing was ever started, so it is of use only after an action has marked its
  // task as working.
  bool idle() {
    return wait_until([&] { return model->recovery_model().recovery().working.empty(); });
  }
  // Looks in the first run only and throws when the id is gone. The reference points into the
  // model's own state, so use it before the task list changes.
  const running::Task& task(std::uint64_t id) const {
    for (const auto& task : model->recovery_model().recovery().runs.at(0).tasks)
      if (task.id == id) return task;
    throw std::out_of_range("no task " + std::to_string(id));
  }
};

TEST(Recovery, WhatCanOnlyBeReportedIsDismissedOnceTheSheetCloses) {
  // Tasks 3, 4 and 5 need no choice: a load, a simulated output and a sweep whose unit is in its
  // old mode already (2 and 2). The walk, the monitor and the sweep that left mode 3 in place of 2
  // wait for one.
  DeadRun run({task_of(1, TaskKind::Walk, kUnit), task_of(2, TaskKind::Monitor, kUnit),
               task_of(3, TaskKind::Load, kUnit), output_of(4), sweep_of(5, 2, 2),
               sweep_of(6, 2, 3)});
  RecoveryBench bench;
  AppModel& model = *bench.model;
  model.recovery_model().read_interrupted();
  EXPECT_TRUE(model.recovery_model().show_recovery());
  ASSERT_EQ(model.recovery_model().recovery().runs.size(), 1u);
  EXPECT_EQ(model.recovery_model().recovery().runs[0].tasks.size(), 6u);
  EXPECT_TRUE(model.recovery_model().recovery().pending());
  EXPECT_EQ(model.recovery_model()
                .held_output_state(model.recovery_model().recovery().runs[0], bench.task(4))
                .kind,
            HeldOutputState::Kind::NotReopened);
  EXPECT_TRUE(model.recovery_model().recovery().node_output.empty())
      << "a simulated output needs no ending";

  // The request is not lost while the sheet is open: it is remembered in connect_after_recovery
  // and met on closing.
  model.recovery_model().show_connect_unless_recovering();
  EXPECT_TRUE(model.recovery_model().connect_after_recovery());
  EXPECT_FALSE(model.connect_model().show_connect()) << "the dialog waits for the sheet";

  model.recovery_model().recover_keep(run.path(), 1);
  EXPECT_TRUE(model.recovery_model().recovery().working.contains(bench.key(run, 1)));
  ASSERT_TRUE(bench.idle());
  EXPECT_EQ(model.recovery_model().recovery().outcomes.at(bench.key(run, 1)),
            RecoveryOutcome(RecoveryKept{}));
  EXPECT_FALSE(run.lists(1)) << "keeping drops the marker's entry";

  // Closing takes the tasks that were only reported off the list, opens the dialog that was asked
  // for and clears that request.
  model.recovery_model().close_recovery();
  EXPECT_FALSE(model.recovery_model().show_recovery());
  EXPECT_TRUE(model.connect_model().show_connect())
      << "not connected: the dialog asked for meanwhile opens";
  EXPECT_FALSE(model.recovery_model().connect_after_recovery());
  std::vector<std::uint64_t> left;
  for (const auto& task : model.recovery_model().recovery().runs.at(0).tasks)
    left.push_back(task.id);
  // Task 1 stays although its marker entry is gone, because it was handled while the sheet was
  // open. Tasks 2 and 6 stay because they are still undecided.
  EXPECT_EQ(left, (std::vector<std::uint64_t>{1, 2, 6}));
  EXPECT_TRUE(model.recovery_model().recovery().outcomes.contains(bench.key(run, 1)))
      << "handled tasks keep their outcome";
  EXPECT_TRUE(model.recovery_model().recovery().pending()) << "the monitor and the changed sweep";
  // The list is shorter as soon as the sheet closes, but the marker's entries may go a little
  // later, hence the wait.
  EXPECT_TRUE(wait_until([&] { return !run.lists(3) && !run.lists(4) && !run.lists(5); }));
  // Checked after the wait, when the dismissal has done its work, so an entry dropped by mistake
  // would show.
  EXPECT_TRUE(run.lists(2));
  EXPECT_TRUE(run.lists(6));

  // Reopened from the menu while connected: closing opens no dialog.
  TestAccess::set_connection(model, Connection::connected("Simulator"));
  // The earlier close opened the dialog; unless it is reset here, the check below could not tell
  // whether this close opened it again.
  TestAccess::set_show_connect(model.connect_model(), false);
  TestAccess::set_show_recovery(model.recovery_model(), true);
  model.recovery_model().show_connect_unless_recovering();
  model.recovery_model().close_recovery();
  EXPECT_FALSE(model.connect_model().show_connect());
  EXPECT_FALSE(model.recovery_model().connect_after_recovery());
}

TEST(Recovery, NoInterruptedRunOpensNoSheetAndTheDialogAtOnce) {
  // A marker with an empty task list: the file is there, but it offers nothing to recover.
  DeadRun run({});
  RecoveryBench bench;
  bench.model->recovery_model().read_interrupted();
  EXPECT_FALSE(bench.model->recovery_model().show_recovery());
  bench.model->recovery_model().show_connect_unless_recovering();
  EXPECT_TRUE(bench.model->connect_model().show_connect());
}

TEST(Recovery, ADiscardTakesTwoPressesOnOneTaskAndAFailedActionLeavesItsTaskOffered) {
  // task_of names no journal file for either task, so the actions that need one fail below.
  DeadRun run({task_of(1, TaskKind::Walk, kUnit), task_of(2, TaskKind::Monitor, kUnit)});
  RecoveryBench bench;
  AppModel& model = *bench.model;
  model.recovery_model().read_interrupted();

  model.recovery_model().recover_discard(run.path(), 1);
  EXPECT_EQ(model.recovery_model().recovery().confirming_discard, bench.key(run, 1));
  EXPECT_TRUE(model.recovery_model().recovery().working.empty()) << "the first press only asks";
  // There is one question at a time. A press on another task neither confirms the first nor
  // discards anything; it asks about the new task.
  model.recovery_model().recover_discard(run.path(), 2);
  EXPECT_EQ(model.recovery_model().recovery().confirming_discard, bench.key(run, 2))
      << "the question moves";

  // Another task's action withdraws the question; its failure leaves that task offered.
  model.recovery_model().recover_file(run.path(), 1);
  // Withdrawn at once, before the action has ended, so it does not depend on how the action turns
  // out.
  EXPECT_FALSE(model.recovery_model().recovery().confirming_discard);
  ASSERT_TRUE(bench.idle());
  // Having no outcome is what keeps a task on offer; the failure is told through the error message
  // alone.
  EXPECT_FALSE(model.recovery_model().recovery().outcomes.contains(bench.key(run, 1)));
  ASSERT_TRUE(model.error_message());
  EXPECT_TRUE(run.lists(1));

  // The confirming task's own action leaves the question standing.
  model.recovery_model().recover_discard(run.path(), 2);
  // Clears the error left by task 1, so the one expected below must come from recover_close.
  model.dismiss_error();
  model.recovery_model().recover_close(run.path(), 2);
  EXPECT_EQ(model.recovery_model().recovery().confirming_discard, bench.key(run, 2));
  ASSERT_TRUE(bench.idle());
  EXPECT_TRUE(model.error_message()) << "a monitor that left no journal cannot be closed";
  EXPECT_FALSE(model.recovery_model().recovery().outcomes.contains(bench.key(run, 2)));

  // The question about task 2 still stands, so this counts as the second press and discards. Had
  // the failed close withdrawn it, this press would only ask again and no outcome would follow.
  model.recovery_model().recover_discard(run.path(), 2);
  EXPECT_FALSE(model.recovery_model().recovery().confirming_discard);
  ASSERT_TRUE(bench.idle());
  EXPECT_EQ(model.recovery_model().recovery().outcomes.at(bench.key(run, 2)),
            RecoveryOutcome(RecoveryDiscarded{}));
  EXPECT_FALSE(run.lists(2));
}

// Goes through the refusals one at a time, lifting each to reach the next: no connection, no DMX
// output (resume only), unit not on the line, and at last a walk that is already open.
TEST(Recovery, PutBackAndResumeSayWhyTheyCannotRunNow) {
  RecoveryBench bench;
  AppModel& model = *bench.model;
  // The two queries take the task itself, so no marker is needed until the end.
  const running::Task task = task_of(1, TaskKind::Walk, kUnit);
  const running::Task no_unit = task_of(2, TaskKind::Walk);
  using Text = std::optional<std::string>;
  const Text connect_back = "Connect to the line this fixture is on to put it back.";
  const Text connect_resume = "Connect to the line this fixture is on to resume.";
  const Text absent_back = "This fixture is not on the line. Plug it in and rediscover to put it back.";
  const Text absent_resume = "This fixture is not on the line. Plug it in and rediscover to resume.";

  EXPECT_EQ(model.recovery_model().put_back_blocked(task), connect_back);
  EXPECT_EQ(model.recovery_model().resume_blocked(task), connect_resume);

  // Having a client is not enough: the state of the connection decides.
  TestAccess::set_client(model, std::make_shared<testing::FakeLineClient>());
  TestAccess::set_connection(model, Connection::waiting("ENTTEC DMX USB Pro"));
  EXPECT_EQ(model.recovery_model().put_back_blocked(task), connect_back)
      << "a widget waited for is not connected";

  TestAccess::set_connection(model, Connection::connected("Simulator"));
  // At the same moment the two actions give different reasons. Putting back sends no DMX, so it
  // gets past this check and stops at the missing unit.
  EXPECT_EQ(model.recovery_model().resume_blocked(task), "This connection cannot send DMX.");
  EXPECT_EQ(model.recovery_model().put_back_blocked(task), absent_back);
  TestAccess::set_can_send_dmx(model.output_model(), true);
  EXPECT_EQ(model.recovery_model().resume_blocked(task), absent_resume);

  // Only the uid is filled in, which is enough for the unit to count as being on the line.
  Fixture unit;
  unit.uid = kUnit;
  TestAccess::set_fixtures(model, {unit});
  EXPECT_EQ(model.recovery_model().put_back_blocked(task), std::nullopt);
  EXPECT_EQ(model.recovery_model().resume_blocked(task), std::nullopt);
  // The list now holds a unit, yet a task without a uid is still refused as absent.
  EXPECT_EQ(model.recovery_model().resume_blocked(no_unit), absent_resume)
      << "no unit never matches";

  // It blocks resuming even though it is a walk of the same unit as the task's.
  ChannelWalkState open;
  open.uid = kUnit;
  TestAccess::set_channel_walk(model.output_model(), open);
  EXPECT_EQ(model.recovery_model().resume_blocked(task), "A channel walk is already open.");

  // A blocked action runs nothing.
  DeadRun run({task_of(1, TaskKind::Walk, kUnit)});
  model.recovery_model().read_interrupted();
  // The walk set above is still open, so the action has to refuse by itself. A caller that skips
  // resume_blocked starts nothing and leaves no outcome.
  model.recovery_model().recover_resume(run.path(), 1);
  EXPECT_FALSE(model.busy());
  EXPECT_TRUE(model.recovery_model().recovery().outcomes.empty());
}

TEST(Recovery, OutputLeftOnANodeIsEndedAtStartUpAndEachRowSaysWhatBecameOfIt) {
  // One output on a network node and one on a serial widget, both marked as not simulated. Only
  // the first can be ended without opening a port, so only it is ended at start-up.
  running::Task on_node = output_of(1);
  on_node.simulated = false;
  on_node.port = "universe 0:0:1";
  on_node.node = running::TaskNode{"127.0.0.1", 1};
  running::Task on_widget = output_of(2);
  on_widget.simulated = false;
  on_widget.port = "/dev/ttyUSB0";
  DeadRun run({on_node, on_widget});
  RecoveryBench bench;
  AppModel& model = *bench.model;
  model.recovery_model().read_interrupted();
  // A copy, because the background job may change the model's state while the test still asks
  // about this run.
  const session::InterruptedRun dead = model.recovery_model().recovery().runs.at(0);
  // The ending runs on a background job and may have answered already (the
  // node is on loopback): the row says it is under way or what became of it.
  const auto first = model.recovery_model().held_output_state(dead, on_node).kind;
  EXPECT_TRUE(first == HeldOutputState::Kind::EndingAtNode || first == HeldOutputState::Kind::NodeResult)
      << static_cast<int>(first);
  ASSERT_TRUE(wait_until([&] { return !model.recovery_model().recovery().node_output.empty(); }));
  const HeldOutputState ended = model.recovery_model().held_output_state(dead, on_node);
  EXPECT_EQ(ended.kind, HeldOutputState::Kind::NodeResult);
  ASSERT_TRUE(ended.node);
  // The test asks only that the row has something to say, not whether the ending worked, since
  // that depends on what answers on loopback.
  EXPECT_FALSE(ended.node->said.empty());
  EXPECT_EQ(model.recovery_model().recovery().node_output.size(), 1u)
      << "only the node's output is ended";

  EXPECT_EQ(model.recovery_model().held_output_state(dead, on_widget).kind,
            HeldOutputState::Kind::NotReopened);
  // The widget's row follows the connect model: NotReopened while its port is untouched, Reopening
  // while that port is being opened, Reopened once it is listed as done.
  TestAccess::set_opening_port(model.connect_model(), "/dev/ttyUSB0");
  EXPECT_EQ(model.recovery_model().held_output_state(dead, on_widget).kind,
            HeldOutputState::Kind::Reopening);
  // The port is still set as opening here, so this also shows that Reopened wins over Reopening.
  TestAccess::set_reopened_ports(model.connect_model(), {"/dev/ttyUSB0"});
  EXPECT_EQ(model.recovery_model().held_output_state(dead, on_widget).kind,
            HeldOutputState::Kind::Reopened);
}

// A held output's port as the run that held it named it, and the widget
// opened again by another name for the same device (its by-id link, or the
// device the link leads to): the row says it is being, or has been, opened
// again. A link to another device is another port.
TEST(Recovery, AHeldOutputsPortOpenedAgainByAnotherNameForTheSameDeviceIsReopened) {
  // Pseudo-terminals give two distinct device paths that exist, so links to them can be resolved
  // with no widget plugged in.
  const HeldPty device, other;
  const testing::TempDir folder;
  // Both links have names of the same form; what counts is the device each leads to.
  const std::string link = (folder.path() / "usb-ENTTEC_DMX_USB_PRO_EN123-if00-port0").string();
  const std::string elsewhere = (folder.path() / "usb-ENTTEC_DMX_USB_PRO_EN456-if00-port0").string();
  std::filesystem::create_symlink(device.path(), link);
  std::filesystem::create_symlink(other.path(), elsewhere);
  struct Case {
    const char* what;
    std::string held_on, opened_on;
    HeldOutputState::Kind opening, opened;
  };
  using Kind = HeldOutputState::Kind;
  // The first two cases swap which side is the link, so resolving only one of the two names would
  // fail one of them. In the third, a link to the other device must match at neither stage.
  const Case cases[] = {
      {"held on the link, opened by the device", link, device.path(), Kind::Reopening, Kind::Reopened},
      {"held on the device, opened by the link", device.path(), link, Kind::Reopening, Kind::Reopened},
      {"held on the device, opened by a link to another", device.path(), elsewhere, Kind::NotReopened,
       Kind::NotReopened},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    running::Task on_widget = output_of(1);
    on_widget.simulated = false;
    on_widget.port = c.held_on;
    // The port is part of the marker, so each case writes its own and starts with a new model that
    // has opened nothing.
    DeadRun run({on_widget});
    RecoveryBench bench;
    AppModel& model = *bench.model;
    model.recovery_model().read_interrupted();
    const session::InterruptedRun dead = model.recovery_model().recovery().runs.at(0);
    EXPECT_EQ(model.recovery_model().held_output_state(dead, on_widget).kind, Kind::NotReopened);
    TestAccess::set_opening_port(model.connect_model(), c.opened_on);
    EXPECT_EQ(model.recovery_model().held_output_state(dead, on_widget).kind, c.opening);
    // Cleared first, so that the list of reopened ports alone has to account for the last answer.
    TestAccess::set_opening_port(model.connect_model(), std::optional<std::string>());
    TestAccess::set_reopened_ports(model.connect_model(), {c.opened_on});
    EXPECT_EQ(model.recovery_model().held_output_state(dead, on_widget).kind, c.opened);
  }
}

}  // namespace recovery_test
}  // namespace veltrix::appmodel
