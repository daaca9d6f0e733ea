// The mode sweep: when it may be opened, the personalities it reads and
// picks, the whole sweep with its progress polled, the walked sweep mode by
// mode, failures moved into the sheet, and the modes past the universe.

#include <gtest/gtest.h>

#include <functional>

#include <limits>

#include "output_fixture.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::output_test {
namespace mode_sweep_test {

using tasks::edit::PersonalityChoice;
using tasks::edit::Personalities;
using tasks::sweep::SweepCheck;
using tasks::sweep::SweepProgress;
using tasks::sweep::SweepRecord;

// Drives the mode sweep through a fixture whose fake line records each request and lets the test
// answer or fail it, so the sheet can be checked between any two steps. A sweep starts in set-up,
// where the unit's personalities are read and picked. It then runs either as one long call with
// polled progress, or mode by mode with a channel walk in each. Both ways end with a record and a
// fresh read of the unit, and the sheet refuses to close until that read is over. Tests put a
// prepared sheet into the model through TestAccess before they call run_sweep, which works from
// the sheet held then.
Personalities listing(std::vector<PersonalityChoice> choices) {
  return Personalities{1, std::move(choices)};
}

TEST(SweepPastTheEnd, OnlyModesEndingPastSlot512) {
  SweepState sheet;
  sheet.address = 500;
  // The last slot is address + footprint - 1. From 500, footprint 8 ends on 507, 13 on 512 and 20
  // on 519, so 3 alone runs over. Personality 4 has no footprint to judge by and is left out of
  // the answer. Personality 5 would end on 539 but is not picked, so it must not be reported
  // either.
  sheet.personalities = listing({{1, 8, "Basic"}, {2, 13, ""}, {3, 20, std::nullopt},
                                 {4, std::nullopt, std::nullopt}, {5, 40, "Unpicked"}});
  sheet.picked = {4, 3, 2, 1};
  EXPECT_EQ(sheet.past_the_end(), std::vector<std::uint8_t>{3})
      << "footprint 13 ends exactly on 512";
  // The number comes first and the description follows after a space. An empty description leaves
  // the bare number with no trailing space, and a number that is not in the list falls back to a
  // generic name.
  EXPECT_EQ(sheet.describe(1), "1 Basic");
  EXPECT_EQ(sheet.describe(2), "2") << "an empty description";
  EXPECT_EQ(sheet.describe(9), "Personality 9");
}

class ModeSweep : public OutputFixture {
 protected:
  void SetUp() override {
    OutputFixture::SetUp();
    // The start every test shares: one snapshot that allows a sweep. Its address 17 is the one the
    // sheet is later expected to show.
    TestAccess::set_snapshots(model->readings(), {{kUnit, snapshot_with(kUnit, config(17, 12, 3))}});
  }
  // Opens the sheet and answers its personalities.
  void opened(Personalities listed = listing({{3, 20, "Ext"}, {1, 8, "Basic"}, {2, 12, "Std"}})) {
    model->output_model().open_sweep(kUnit);
    ASSERT_TRUE(model->output_model().sweep());
    ASSERT_TRUE(asked("personalities"));
    answer_last("personalities", listed);
    ASSERT_TRUE(idle());
  }
  // Answers the re-read the sweep asks for at its end.
  void reread() { answer_reread(snapshot_with(kUnit, config(17, 12, 3))); }
};

TEST_F(ModeSweep, EachRuleThatRefusesASweep) {
  struct Case {
    std::string why;
    std::function<void(AppModel&)> make;
  };
  // Makes a case that starts from the good configuration and changes one field, so a refusal can
  // come from that field alone.
  auto with_config = [](std::function<void(findings::snapshot::DmxConfig&)> change) {
    return [change](AppModel& m) {
      auto c = config(17, 12, 3);
      change(c);
      TestAccess::set_snapshots(m.readings(), {{kUnit, snapshot_with(kUnit, c)}});
    };
  };
  // Running and ended are separate flags. A monitor that failed is neither running nor ended until
  // it is stopped, and in that state it still refuses a sweep; with ended set it no longer does.
  auto monitor = [](bool running, bool ended) {
    auto record = std::make_shared<MonitorState>(kUnit, Snapshot{}, 2s);
    TestAccess::set_running(*record, running);
    TestAccess::set_ended(*record, ended);
    return record;
  };
  // Each entry spoils one condition of a model that could otherwise sweep. The entries that build
  // a monitor capture the helper above by reference, which holds because the table lives no longer
  // than this test.
  const std::vector<Case> refused = {
      {"no unit", [](AppModel& m) { TestAccess::set_selected_uid(m, std::nullopt); }},
      {"no snapshot", [](AppModel& m) { TestAccess::set_snapshots(m.readings(), {}); }},
      {"one personality", with_config([](auto& c) { c.personality_count = 1; })},
      {"footprint 0", with_config([](auto& c) { c.footprint = 0; })},
      {"no address", with_config([](auto& c) { c.start_address = 65535; })},
      {"busy", [](AppModel& m) { TestAccess::set_busy(m, true); }},
      {"dmx hold",
       [](AppModel& m) { TestAccess::set_dmx_hold(m.output_model(), tasks::output::HoldReport{}); }},
      {"channel walk", [](AppModel& m) { TestAccess::set_channel_walk(m.output_model(), ChannelWalkState{}); }},
      {"monitor", [&](AppModel& m) { TestAccess::set_monitor(m.monitor_model(), monitor(true, false)); }},
      {"failed monitor not stopped",
       [&](AppModel& m) { TestAccess::set_monitor(m.monitor_model(), monitor(false, false)); }},
      {"line monitor",
       [](AppModel& m) {
         TestAccess::set_line_monitor(m.monitor_model(), std::make_shared<LineMonitorState>(
             session::LineStart{}, 2s, false, std::chrono::system_clock::time_point{}));
       }},
      {"sweep open", [](AppModel& m) { TestAccess::set_sweep(m.output_model(), SweepState{}); }},
  };
  // The check that gives the refusals meaning: the untouched model allows a sweep. The empty uid
  // stands for the selected unit, which is why clearing the selection is one of the refused cases.
  EXPECT_TRUE(model->output_model().can_sweep(""));
  for (const Case& c : refused) {
    // Set up again for each case, so that what the previous case spoiled does not refuse this one
    // for the wrong reason.
    SetUp();
    c.make(*model);
    EXPECT_FALSE(model->output_model().can_sweep("")) << c.why;
  }
  SetUp();
  // Both kinds of monitor are present here but ended. The rule therefore has to look at the ended
  // flag and not at whether a monitor is held.
  TestAccess::set_monitor(model->monitor_model(), monitor(false, true));
  auto ended = std::make_shared<LineMonitorState>(session::LineStart{}, 2s, false,
                                                  std::chrono::system_clock::time_point{});
  TestAccess::set_ended(*ended, true);
  TestAccess::set_line_monitor(model->monitor_model(), ended);
  EXPECT_TRUE(model->output_model().can_sweep(kUnit))
      << "monitors that ended stay listed but hold nothing";
}

TEST_F(ModeSweep, OpeningPicksEveryPersonalityOrShowsWhyItCouldNot) {
  opened();
  // This reference looks into the sheet the model holds, so it is read only before close_sweep
  // lets that sheet go.
  const SweepState& sheet = *model->output_model().sweep();
  EXPECT_EQ(sheet.title, model->fixtures().front().title());
  EXPECT_EQ(sheet.personality, 1);
  EXPECT_EQ(sheet.address, 17);
  EXPECT_EQ(sheet.picked, (std::set<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(sheet.phase, SweepState::Phase::Setup);
  model->output_model().close_sweep();
  EXPECT_FALSE(model->output_model().sweep());

  // Opened for the selected unit this time, with an empty uid. The count 2 makes sure a new
  // request went out and that the first one, already answered, is not taken for it.
  model->output_model().open_sweep("");
  ASSERT_TRUE(asked("personalities", 2));
  fail_last("personalities", "no answer from the unit");
  ASSERT_TRUE(idle());
  // A failed list leaves the sheet open and puts the reason in it. The personalities stay unset,
  // which differs from a list that came back empty, and nothing is picked.
  EXPECT_EQ(model->output_model().sweep()->list_problem, "no answer from the unit");
  EXPECT_TRUE(model->output_model().sweep()->picked.empty());
  EXPECT_FALSE(model->output_model().sweep()->personalities);
  EXPECT_FALSE(model->error_message()) << "no banner";
}

// Closed and opened again for the same unit while the first opening's list
// is still read (another action cleared busy): however that read ends, late,
// it is the first opening's and never shows in the set-up open now.
TEST_F(ModeSweep, AnEarlierOpeningsLateListNeverReachesTheSetupOpenedAgain) {
  using Asked = testing::FakeLineClient::Asked;
  struct Case {
    const char* name;
    std::function<void(Asked&)> late;
  };
  const std::vector<Case> cases = {
      {"the first list answered late",
       [](Asked& read) { read.pending<Personalities>().complete(listing({{1, 8, "Basic"}})); }},
      {"the first read failed late",
       [](Asked& read) { read.fail(client::ClientError("no answer from the unit")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second case starts with the sheet the first one left open. An open sheet and a busy
    // model each refuse a sweep, so both are cleared before opening.
    model->output_model().close_sweep();
    TestAccess::set_busy(*model, false);
    model->output_model().open_sweep(kUnit);
    ASSERT_TRUE(line->last("personalities"));
    // Kept as a copy, because last() gives the newest request and after the second opening that is
    // no longer this one.
    Asked first = *line->last("personalities");
    model->output_model().close_sweep();
    TestAccess::set_busy(*model, false);  // another action ended meanwhile
    model->output_model().open_sweep(kUnit);
    ASSERT_TRUE(model->output_model().sweep());
    Asked second = *line->last("personalities");
    c.late(first);
    // Lets work already queued run to its end. Without it the checks below could pass just because
    // the late answer had not arrived yet.
    ASSERT_TRUE(testing::settled());
    EXPECT_FALSE(model->output_model().sweep()->personalities);
    EXPECT_FALSE(model->output_model().sweep()->list_problem);
    EXPECT_TRUE(model->output_model().sweep()->picked.empty());
    // The second opening's own list still has to land after the late one was dropped. Its picks
    // are 2 and 3; a 1 among them would have come from the first opening's list.
    second.pending<Personalities>().complete(listing({{2, 12, "Std"}, {3, 20, "Ext"}}));
    ASSERT_TRUE(testing::wait_until([&] { return model->output_model().sweep()->personalities.has_value(); }));
    EXPECT_EQ(model->output_model().sweep()->picked, (std::set<std::uint8_t>{2, 3}));
  }
}

TEST_F(ModeSweep, AWholeSweepPollsItsProgressAndRereadsTheUnit) {
  opened();
  SweepState sheet = *model->output_model().sweep();
  sheet.picked = {3, 1};
  sheet.check = SweepCheck::Load;
  sheet.seconds = 5;
  TestAccess::set_sweep(model->output_model(), sheet);
  // Set before run_sweep because the first poll goes out at once and has to find this value.
  line->sweeping = SweepProgress{1, 0, 2, std::nullopt, std::nullopt};
  model->output_model().run_sweep();
  ASSERT_TRUE(asked("sweep"));
  // The picks were written as 3, 1 but go out as 1, 3, since they are held in an ordered set. The
  // hold of 5 seconds lies within the allowed range and is sent unchanged.
  EXPECT_EQ((last("sweep").arguments<std::string, std::vector<std::int64_t>, SweepCheck,
                                      std::int64_t>()),
            (std::tuple<std::string, std::vector<std::int64_t>, SweepCheck, std::int64_t>{
                kUnit, {1, 3}, SweepCheck::Load, 5}));
  EXPECT_EQ(model->output_model().sweep()->phase, SweepState::Phase::Running);
  EXPECT_EQ(model->output_model().sweep()->progress, line->sweeping) << "the first poll at once";
  line->sweeping = SweepProgress{3, 1, 2, 1.5, 5.0};
  // Pins the poll interval to 400 ms from both sides: at 399 ms the sheet still shows the old
  // progress, and one millisecond later it shows the new one.
  advance(399ms);
  EXPECT_NE(model->output_model().sweep()->progress, line->sweeping);
  advance(1ms);
  EXPECT_EQ(model->output_model().sweep()->progress, line->sweeping);
  model->output_model().close_sweep();
  EXPECT_TRUE(model->output_model().sweep()) << "a running sweep cannot be closed";

  // The record moves the sheet to Done at once, before the unit has been read again. Done alone
  // therefore does not mean the sheet can be closed; rereading has to be false as well.
  answer_last("sweep", SweepRecord{});
  EXPECT_EQ(model->output_model().sweep()->phase, SweepState::Phase::Done);
  EXPECT_TRUE(model->output_model().sweep()->record);
  EXPECT_TRUE(model->output_model().sweep()->rereading);
  model->output_model().close_sweep();
  EXPECT_TRUE(model->output_model().sweep()) << "not while the unit is read again";
  reread();
  ASSERT_TRUE(idle());
  EXPECT_FALSE(model->output_model().sweep()->rereading);
  // One second is more than two poll intervals, so a poll still running would have brought these
  // values into the sheet.
  line->sweeping = SweepProgress{9, 9, 9, std::nullopt, std::nullopt};
  advance(1s);
  EXPECT_NE(model->output_model().sweep()->progress, line->sweeping) << "the progress poll ended";
  model->output_model().close_sweep();
  EXPECT_FALSE(model->output_model().sweep());
}

TEST_F(ModeSweep, ReleasedToQuitWhileTheUnitIsReadAgainTheSheetShowsItsRecordAndCloses) {
  opened();
  SweepState sheet = *model->output_model().sweep();
  sheet.picked = {3, 1};
  TestAccess::set_sweep(model->output_model(), sheet);
  model->output_model().run_sweep();
  ASSERT_TRUE(asked("sweep"));
  answer_last("sweep", SweepRecord{});
  ASSERT_TRUE(model->output_model().sweep()->rereading);
  // The release must come while the read is truly under way, so the test waits until the request
  // has reached the line.
  ASSERT_TRUE(wait_until([&] { return !line->snapshots_asked.empty(); }));

  bool released = false;
  // The coroutine lambda is kept in a named variable because its captures live in the lambda
  // object, and they are still needed when the coroutine resumes after co_await. The task itself
  // may be dropped: it starts at once and runs on without it.
  auto quit = [&]() -> QCoro::Task<> {
    co_await model->connect_model().release_line_for_quit();
    released = true;
  };
  quit();
  ASSERT_TRUE(wait_until([&] { return released; }));
  reread();  // the read ends after the release: it reaches no sheet
  ASSERT_TRUE(model->output_model().sweep());
  EXPECT_TRUE(model->output_model().sweep()->record) << "the window closing still shows it";
  // Closing is refused while the unit is read again, so this works only if the release has ended
  // that state, although the read itself reached no sheet.
  model->output_model().close_sweep();
  EXPECT_FALSE(model->output_model().sweep()) << "the sheet would stay open for good";
}

TEST_F(ModeSweep, TheHoldUnderLoadReachesTheLineWithinOneToSixHundredSeconds) {
  opened();
  // Pairs of the seconds written in the sheet and the seconds sent. Values below 1 go out as 1 and
  // values above 600 as 600, so -3 becomes 1 and 601 becomes 600. The largest int shows that the
  // limit also holds at the end of the range.
  const std::vector<std::pair<int, std::int64_t>> holds = {
      {-3, 1}, {0, 1}, {1, 1}, {45, 45}, {600, 600}, {601, 600}, {std::numeric_limits<int>::max(), 600}};
  // The same model and line serve every hold, so requests add up and each pass waits for the next
  // count.
  std::size_t sweeps = 0;
  for (const auto& [written, sent] : holds) {
    SCOPED_TRACE(written);
    SweepState sheet = *model->output_model().sweep();
    sheet.check = SweepCheck::Load;
    sheet.seconds = written;
    TestAccess::set_sweep(model->output_model(), sheet);
    model->output_model().run_sweep();
    ASSERT_TRUE(asked("sweep", ++sweeps));
    EXPECT_EQ(std::get<3>(last("sweep").arguments<std::string, std::vector<std::int64_t>, SweepCheck,
                                                   std::int64_t>()),
              sent);
    fail_last("sweep", "stopped");  // back to setup for the next hold
    ASSERT_TRUE(idle());
    // The limit applies to what is sent and does not write back: 601 stays 601 in the sheet
    // although 600 went to the line.
    EXPECT_EQ(model->output_model().sweep()->seconds, written)
        << "the sheet keeps what was written";
  }
}

TEST_F(ModeSweep, StopAsksTheLineAtOnceWhileItsSweepCallIsStillOpen) {
  model->output_model().stop_sweep();
  EXPECT_EQ(count("cancel_sweep"), 0u) << "no sweep open";
  opened();
  model->output_model().run_sweep();
  ASSERT_TRUE(asked("sweep"));
  // The count is read straight after the call, with no waiting in between, so the cancel has to go
  // out within stop_sweep itself. The phase stays Running until the sweep call is answered.
  model->output_model().stop_sweep();
  EXPECT_EQ(count("cancel_sweep"), 1u) << "not queued behind the open sweep call";
  EXPECT_EQ(model->output_model().sweep()->phase, SweepState::Phase::Running)
      << "the record ends the sweep";
  answer_last("sweep", SweepRecord{});
  EXPECT_EQ(model->output_model().sweep()->phase, SweepState::Phase::Done);
  reread();
  ASSERT_TRUE(idle());
}

TEST_F(ModeSweep, AFailedSweepMovesTheBannerIntoTheSheetAndGoesBackToSetup) {
  opened();
  model->output_model().run_sweep();
  ASSERT_TRUE(asked("sweep"));
  // Failing before any record exists sends the sheet back to set-up, where it can be run again.
  // The message is shown in the sheet and taken off the banner, so it does not appear twice.
  fail_last("sweep", "the unit stopped answering");
  ASSERT_TRUE(idle());
  EXPECT_EQ(model->output_model().sweep()->error, "the unit stopped answering");
  EXPECT_FALSE(model->error_message());
  EXPECT_EQ(model->output_model().sweep()->phase, SweepState::Phase::Setup);

  model->output_model().run_sweep();  // again; now the re-read fails after the record came
  ASSERT_TRUE(asked("sweep", 2));
  // Starting again clears the error of the run before.
  EXPECT_FALSE(model->output_model().sweep()->error);
  answer_last("sweep", SweepRecord{});
  ASSERT_TRUE(wait_until([&] { return !line->snapshots_asked.empty(); }, 2s));
  line->snapshots_asked.back().fail(client::ClientError("read failed"));
  ASSERT_TRUE(idle());
  // With a record in hand a failure no longer goes back to set-up. The sheet stays Done, keeps the
  // record, shows the read's error and stops rereading, so it can be closed.
  EXPECT_EQ(model->output_model().sweep()->error, "read failed");
  EXPECT_EQ(model->output_model().sweep()->phase, SweepState::Phase::Done);
  EXPECT_TRUE(model->output_model().sweep()->record);
  EXPECT_FALSE(model->output_model().sweep()->rereading);
}

TEST_F(ModeSweep, AWalkedSweepPassesOverModesWithoutAPlanAndPutsTheUnitBack) {
  opened();
  SweepState sheet = *model->output_model().sweep();
  sheet.check = SweepCheck::Walk;
  TestAccess::set_sweep(model->output_model(), sheet);
  model->output_model().run_sweep();
  ASSERT_TRUE(asked("mode_sweep_start"));
  EXPECT_EQ(std::get<1>(last("mode_sweep_start")
                            .arguments<std::string, std::vector<std::int64_t>, SweepCheck>()),
            (std::vector<std::int64_t>{1, 2, 3}));
  answer_last("mode_sweep_start", session::ModeSweepStart{});
  ASSERT_TRUE(asked("mode_sweep_enter"));
  // While the sweep is open, the channel walk uses the same line the sweep runs on.
  EXPECT_EQ(model->output_model().channel_walk_client(), line);

  // A step without a plan has nothing to walk. It still counts in walked_so_far, and the next mode
  // is entered without waiting for next_sweep_mode.
  session::ModeSweepStep bare;
  bare.column.personality = 1;
  answer_last("mode_sweep_enter", std::optional(bare));
  ASSERT_TRUE(asked("mode_sweep_enter", 2));
  EXPECT_EQ(model->output_model().sweep()->walked_so_far, 1);
  EXPECT_EQ(model->output_model().sweep()->phase, SweepState::Phase::Running);

  session::ModeSweepStep walked;
  walked.column.personality = 2;
  // The smallest plan that can be walked: channel 4 with one step. The walk then asks the line to
  // show channel 4, step index 0.
  tasks::walk::WalkPlan plan;
  plan.channels.push_back({});
  plan.channels.back().channel = 4;
  plan.channels.back().steps.push_back({});
  walked.plan = plan;
  answer_last("mode_sweep_enter", std::optional(walked));
  ASSERT_TRUE(asked("channel_walk_show"));
  EXPECT_EQ((last("channel_walk_show").arguments<std::int64_t, std::int64_t>()),
            (std::tuple<std::int64_t, std::int64_t>{4, 0}));
  EXPECT_EQ(model->output_model().sweep()->phase, SweepState::Phase::Walking);
  // Counts the mode passed over and the one being walked now.
  EXPECT_EQ(model->output_model().sweep()->walked_so_far, 2);
  EXPECT_EQ(model->output_model().sweep()->entered->personality, 2);
  ASSERT_TRUE(model->output_model().channel_walk());
  EXPECT_TRUE(model->output_model().channel_walk()->running);
  // The walk counts as running while the line is asked to show a step. Once answered it rests, the
  // model is idle and the sweep waits for next_sweep_mode.
  answer_last("channel_walk_show", tasks::walk::WalkView{});
  ASSERT_TRUE(idle());
  EXPECT_FALSE(model->output_model().channel_walk()->running);
  EXPECT_FALSE(model->output_model().can_sweep(kUnit))
      << "the open sheet refuses another between modes";

  // The walk of this mode has to be finished on the line before the next mode is entered; both the
  // walk and the entered step are cleared by then.
  model->output_model().next_sweep_mode();
  ASSERT_TRUE(asked("channel_walk_finish"));
  answer_last("channel_walk_finish", std::optional<tasks::walk::WalkRecord>());
  ASSERT_TRUE(asked("mode_sweep_enter", 3));
  EXPECT_FALSE(model->output_model().channel_walk());
  EXPECT_FALSE(model->output_model().sweep()->entered);
  // An empty answer says there are no more modes. The model goes by this and not by its own count:
  // three modes were picked and two steps came back, yet it goes on to finish.
  answer_last("mode_sweep_enter", std::optional<session::ModeSweepStep>());
  ASSERT_TRUE(asked("mode_sweep_finish"));
  answer_last("mode_sweep_finish", std::optional(SweepRecord{}));
  reread();
  ASSERT_TRUE(idle());
  EXPECT_EQ(model->output_model().sweep()->phase, SweepState::Phase::Done);
  EXPECT_TRUE(model->output_model().sweep()->record);
  EXPECT_FALSE(model->output_model().sweep()->rereading);
}

TEST_F(ModeSweep, ClosingWhileWalkingPutsTheUnitBackFirst) {
  opened();
  SweepState sheet = *model->output_model().sweep();
  sheet.check = SweepCheck::Walk;
  // The phase is set by hand, with no walk open, so that closing goes straight to finishing the
  // sweep.
  sheet.phase = SweepState::Phase::Walking;
  TestAccess::set_sweep(model->output_model(), sheet);
  model->output_model().close_sweep();
  ASSERT_TRUE(asked("mode_sweep_finish"));
  EXPECT_TRUE(model->output_model().sweep());
  fail_last("mode_sweep_finish", "the unit did not take its mode back");
  ASSERT_TRUE(idle());
  // If the sheet closed here, the unit's mode would be left changed with nothing on screen to
  // retry from. Staying in Walking lets the next close ask again.
  EXPECT_TRUE(model->output_model().sweep()) << "the sheet stays when finishing fails";
  EXPECT_EQ(model->output_model().sweep()->phase, SweepState::Phase::Walking);

  model->output_model().close_sweep();
  ASSERT_TRUE(asked("mode_sweep_finish", 2));
  // Finishing without a record is enough to close. The sheet goes once the unit has been read
  // again.
  answer_last("mode_sweep_finish", std::optional<SweepRecord>());
  reread();
  ASSERT_TRUE(idle());
  EXPECT_FALSE(model->output_model().sweep());
}

// A walked sweep told to stop while the engine changes its mode: at the
// start, or between two modes, by Stop, an early end or Close. The stop is
// kept and the sweep ends once the mode is changed: no further mode is
// entered or walked, the unit is put back and the record filed, and nothing
// fails for want of a walk.
TEST_F(ModeSweep, AStopWhileAWalkedSweepChangesModeEndsItThereWithItsRecord) {
  struct Case {
    const char* what;
    bool between_modes;
    std::function<void(OutputModel&)> stop;
  };
  const std::vector<Case> cases = {
      {"Stop while the first mode is entered", false, [](OutputModel& o) { o.stop_sweep(); }},
      {"Stop between two modes", true, [](OutputModel& o) { o.stop_sweep(); }},
      {"an early end between two modes", true, [](OutputModel& o) { o.end_sweep_early(); }},
      {"Close between two modes", true, [](OutputModel& o) { o.close_sweep(); }},
  };
  session::ModeSweepStep walked;
  walked.column.personality = 2;
  tasks::walk::WalkPlan plan;
  plan.channels.push_back({});
  plan.channels.back().channel = 4;
  plan.channels.back().steps.push_back({});
  walked.plan = plan;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case gets a new line and a new set-up, so the request counts below start from zero.
    // Over a shared line the mode_sweep_finish of an earlier case would already be counted.
    TearDown();
    line = std::make_shared<testing::FakeLineClient>();
    SetUp();
    opened();
    SweepState sheet = *model->output_model().sweep();
    sheet.check = SweepCheck::Walk;
    TestAccess::set_sweep(model->output_model(), sheet);
    model->output_model().run_sweep();
    ASSERT_TRUE(asked("mode_sweep_start"));
    answer_last("mode_sweep_start", session::ModeSweepStart{});
    ASSERT_TRUE(asked("mode_sweep_enter"));
    std::size_t enters = 1;
    // Walks the first mode to rest, asks for the next one and stops while channel_walk_finish is
    // still unanswered. The stop has to wait for that answer before the sweep is finished.
    if (c.between_modes) {
      answer_last("mode_sweep_enter", std::optional(walked));
      ASSERT_TRUE(asked("channel_walk_show"));
      answer_last("channel_walk_show", tasks::walk::WalkView{});
      ASSERT_TRUE(idle());
      model->output_model().next_sweep_mode();
      ASSERT_TRUE(asked("channel_walk_finish"));
      c.stop(model->output_model());
      EXPECT_EQ(count("mode_sweep_finish"), 0u) << "not while the walk of the mode ends";
      answer_last("channel_walk_finish", std::optional<tasks::walk::WalkRecord>());
    } else {
      // Here the stop comes while the first mode is still being entered. The answer then brings a
      // plan that could be walked, and the kept stop must win over it.
      c.stop(model->output_model());
      EXPECT_EQ(count("cancel_sweep"), 0u) << "a walked sweep is the model's to end";
      answer_last("mode_sweep_enter", std::optional(walked));
    }
    ASSERT_TRUE(asked("mode_sweep_finish")) << "the stop was lost";
    // One enter is right on both paths: the first mode was asked for before the stop, and no
    // second one may follow it.
    EXPECT_EQ(count("mode_sweep_enter"), enters) << "no further mode is entered";
    EXPECT_EQ(count("channel_walk_show"), c.between_modes ? 1u : 0u) << "nor walked";
    answer_last("mode_sweep_finish", std::optional(SweepRecord{}));
    reread();
    ASSERT_TRUE(idle());
    ASSERT_TRUE(model->output_model().sweep());
    EXPECT_EQ(model->output_model().sweep()->phase, SweepState::Phase::Done);
    EXPECT_TRUE(model->output_model().sweep()->record) << "the record is filed and shown";
    EXPECT_FALSE(model->output_model().channel_walk());
    // The streamed text is evaluated only when the check fails, which is when there is a message
    // to dereference.
    EXPECT_FALSE(model->error_message()) << *model->error_message();
  }
}

}  // namespace mode_sweep_test
}  // namespace veltrix::appmodel::output_test
