// Recovering on the simulated line what a dead run left there: a unit a mode
// sweep left in another mode is put back and read again, and a channel walk
// is picked up where it stopped, on the first channel without a verdict.

#include <gtest/gtest.h>

#include <algorithm>

#include "recovery/dead_run.hpp"
#include "simulated_bench.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/client/line/line_client.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/tasks/walk/walk_journal.hpp"
#include "veltrix/tasks/walk/channel_walk.hpp"
#include "veltrix/testing/fake_clock.hpp"

namespace veltrix::appmodel {
namespace recovery_sim_test {

namespace walk = tasks::walk;
using running::TaskKind;
using testing::result_of;
using testing::wait_until;

// The walk a dead run left of `uid`: two channels, the first passed with a note.
std::string walk_journal(const std::filesystem::path& store, const Snapshot& unit) {
  // The plan copies the address and personality of the reading passed in. The test reads the unit
  // before it changes the mode, so the plan describes the unit as it is again after the put back.
  walk::WalkPlan plan;
  plan.uid = unit->uid;
  plan.start_address = unit->config.start_address;
  plan.personality = unit->config.personality;
  // The unit's footprint as the engine counts it: the smaller where DEVICE_INFO and the mode differ.
  plan.footprint = std::min<std::uint16_t>(
      unit->config.footprint, unit->config.personality_footprint.value_or(unit->config.footprint));
  // Two channels are the least that can show where a walk stopped: one with a verdict and one
  // without.
  for (std::uint16_t number : {1, 2}) {
    walk::WalkChannel channel;
    channel.channel = number;
    channel.steps = {{0, {}}, {255, {}}};
    plan.channels.push_back(channel);
  }
  testing::FakeClock clock;
  auto left = walk::ChannelWalk::create(plan, unit->taken_at_unix_ms, clock).value();
  left.shown.insert({1, 1});
  // Only channel 1 gets a verdict, which makes channel 2 the place to resume.
  left.marks.push_back({.channel = 1, .verdict = walk::Verdict::Pass, .note = "steady"});
  auto writer = stores::captures::Captures(store).start_walk(left).value();
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(writer.update(left));
  return writer.path().string();
}

// A unit of the line with more than one personality, read.
Snapshot unit_with_modes(AppModel& model) {
  // Reads the units one after another and stops at the first that fits, so the rest of the line
  // may stay unread.
  for (const Fixture& row : model.fixtures()) {
    if (!model.readings().snapshots().contains(row.uid))
      model.run([&model, uid = row.uid]() -> QCoro::Task<> {
        co_await model.reading_model().snapshot(uid);
      });
    // A unit that cannot be read in time is passed over; the caller fails only if no unit fits.
    if (!wait_until(
            [&] { return !model.busy() && model.readings().snapshots().contains(row.uid); }))
      continue;
    const Snapshot& read = model.readings().snapshots().at(row.uid);
    // The caller gets its own shared pointer, so it keeps this reading when a later one replaces
    // it in the model.
    if (read->config.personality_count > 1) return read;
  }
  return nullptr;
}

TEST(RecoverySimulated, ASweptUnitIsPutBackAndAWalkResumedWhereItStopped) {
  SimulatedBench bench;
  AppModel& model = *bench.model;
  model.connect_model().connect_simulated();
  ASSERT_TRUE(wait_until([&] { return !model.busy() && !model.fixtures().empty(); }));
  const Snapshot unit = unit_with_modes(model);
  ASSERT_TRUE(unit) << "the simulated line has a unit with several modes";
  const std::string uid = unit->uid.to_string();
  const std::uint8_t was = unit->config.personality;
  // Differs from `was` in every case: 1 gives 2, while 2 or 3 gives 1. Both modes exist, since the
  // unit has more than one.
  const std::uint8_t other = was == 1 ? 2 : 1;
  result_of(model.client()->set_personality(uid, other));  // where the dead sweep left it

  running::Task sweep = task_of(1, TaskKind::Sweep, uid);
  sweep.sweep = running::SweepState{was, unit->config.start_address, other};
  running::Task walked = task_of(2, TaskKind::Walk, uid);
  walked.file = walk_journal(bench.test.dir.path() / "captures", unit);
  walked.holds_output = true;
  // The marker is written on construction, so both tasks must be complete by now. The run also has
  // to outlive the recovery calls, as its folder goes with it.
  DeadRun run({sweep, walked});
  model.recovery_model().read_interrupted();
  ASSERT_TRUE(model.recovery_model().show_recovery());
  // Working tasks and outcomes are keyed by the marker's path, "#" and the task's id.
  const std::string sweep_key = run.path() + "#1";
  const std::string walk_key = run.path() + "#2";

  model.recovery_model().recover_put_back(run.path(), 1);
  // Checked with no wait in between: the task counts as working as soon as the call returns.
  EXPECT_TRUE(model.recovery_model().recovery().working.contains(sweep_key));
  ASSERT_TRUE(wait_until(
      [&] { return model.recovery_model().recovery().working.empty() && !model.busy(); }));
  EXPECT_FALSE(model.error_message()) << *model.error_message();
  const auto& outcome = model.recovery_model().recovery().outcomes.at(sweep_key);
  ASSERT_TRUE(std::holds_alternative<RecoveryPutBack>(outcome));
  EXPECT_FALSE(std::get<RecoveryPutBack>(outcome).texts.empty());
  EXPECT_EQ(model.readings().snapshots().at(uid)->config.personality, was)
      << "read again once put back";
  // `unit` still holds the first reading, so a later time proves that the unit was read anew and
  // the old snapshot was not just edited.
  EXPECT_GT(model.readings().snapshots().at(uid)->taken_at_unix_ms, unit->taken_at_unix_ms);
  EXPECT_FALSE(run.lists(1));

  // The unit is back in the mode the walk was planned for.
  model.recovery_model().recover_resume(run.path(), 2);
  ASSERT_TRUE(wait_until([&] { return !model.busy(); }));
  EXPECT_FALSE(model.error_message()) << *model.error_message();
  EXPECT_FALSE(model.recovery_model().show_recovery()) << "resuming closes the sheet";
  EXPECT_EQ(model.recovery_model().recovery().outcomes.at(walk_key),
            RecoveryOutcome(RecoveryResumed{}));
  EXPECT_EQ(model.output_model().channel_walk_client(), model.client());
  ASSERT_TRUE(model.output_model().channel_walk());
  const ChannelWalkState& sheet = *model.output_model().channel_walk();
  EXPECT_EQ(sheet.uid, uid);
  // The journal keeps marks in a list, the sheet by channel number, so at(1) is channel 1 and not
  // a second entry.
  ASSERT_EQ(sheet.marks.size(), 1u);
  EXPECT_EQ(sheet.marks.at(1).verdict, walk::Verdict::Pass);
  EXPECT_EQ(sheet.marks.at(1).note, "steady");
  ASSERT_TRUE(sheet.view);
  EXPECT_EQ(sheet.view->channel.channel, 2) << "the first channel without a verdict";
  EXPECT_EQ(sheet.view->step, 0u);
  // "steady" belongs to channel 1 and must not carry over to the channel now shown.
  EXPECT_EQ(sheet.note, "");
  // Resuming opens the walk at its place but does not start it running.
  EXPECT_FALSE(sheet.running);
  EXPECT_FALSE(run.lists(2));
  quits_in_time(model);
}

}  // namespace recovery_sim_test
}  // namespace veltrix::appmodel
