// The channel walk sheet: opening takes the DMX output, levels are shown and
// stepped, marks move on to the next unmarked channel, and closing an
// unfinished walk files it.

#include "veltrix/client/tasks/channel_walk.hpp"

#include <gtest/gtest.h>

#include "output_fixture.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::output_test {
namespace channel_walk_test {

using tasks::walk::Verdict;
using tasks::walk::WalkChannel;
using tasks::walk::WalkPlan;
using tasks::walk::WalkView;

// Channels 1 to `channels`, each with `levels` levels; the channels in
// `unlit` have none.
WalkPlan plan(int channels, int levels = 3, std::set<int> unlit = {}) {
  // Step values are the index times 100 cast to a byte, so the default three levels give 0, 100
  // and 200. A fourth would be 300 and wrap to 44, so callers stay at three or fewer. With zero
  // levels the channels are in the plan but have no steps.
  WalkPlan p;
  for (int c = 1; c <= channels; ++c) {
    WalkChannel channel;
    channel.channel = static_cast<std::uint16_t>(c);
    // An unlit channel still goes into the plan, just with no steps. Keeping it there means
    // channel c sits at index c - 1, which view() relies on.
    if (!unlit.contains(c))
      for (int l = 0; l < levels; ++l)
        channel.steps.push_back({static_cast<std::uint8_t>(l * 100), std::nullopt});
    p.channels.push_back(channel);
  }
  return p;
}

// The answer the engine would give to a show. `channel` counts from 1 and must be in the plan, as
// it indexes the vector unchecked; `step` counts from 0. With `unseen` the view carries a sentence
// about levels not shown, which is what makes a first pass be held back.
WalkView view(const WalkPlan& p, int channel, std::size_t step, bool unseen = false) {
  WalkView v;
  v.channel = p.channels[static_cast<std::size_t>(channel - 1)];
  v.step = step;
  if (unseen) v.unseen = text::Sentence("walk-unseen", {}, "100 and 200 not shown");
  return v;
}

using ShowArgs = std::tuple<std::int64_t, std::int64_t>;

// Drives the sheet against a fake line whose requests stay open until the test completes them.
// That lets a test check the state between a request and its answer, and choose the order in which
// answers arrive.
class ChannelWalk : public OutputFixture {
 protected:
  // Opens a walk of kUnit with `p` and answers its first show.
  void opened(const WalkPlan& p) {
    model->output_model().walk_channels(kUnit);
    ASSERT_TRUE(asked("channel_walk_start"));
    answer_last("channel_walk_start", p);
    // A plan in which no channel has steps leads to no show request, so waiting for one would
    // fail. Otherwise the first show is answered at step 0 of the first channel that has levels,
    // which need not be channel 1.
    if (!client::walked(p).empty()) {
      ASSERT_TRUE(asked("channel_walk_show"));
      answer_last("channel_walk_show", view(p, client::walked(p).front().channel, 0));
    }
    ASSERT_TRUE(idle());
  }
  // Held through the DMX sheet, which stays open: the engine holds the levels.
  void held_through_sheet() {
    // The sheet is built from the unit's snapshot, so the snapshot has to be in place before
    // send_dmx opens it.
    TestAccess::set_snapshots(model->readings(), {{kUnit, snapshot_with(kUnit, config(1, 2))}});
    model->output_model().send_dmx(std::nullopt);
    ASSERT_TRUE(model->output_model().dmx());
    model->output_model().run_dmx();
    ASSERT_TRUE(asked("hold_dmx"));
    tasks::output::HoldReport held;
    held.fixture = uid_of(kUnit);
    answer_last("hold_dmx", held);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(model->output_model().dmx_hold());
  }
  // Channel and step of the latest show request: {2, 0} is channel 2 at its first level. The step
  // is an index, not the level sent.
  ShowArgs shown() { return last("channel_walk_show").arguments<std::int64_t, std::int64_t>(); }
  // Marks the shown channel and answers the engine.
  void mark(const std::string& verdict) {
    // Tests mark several times on one line, so the wait is for one request more than before.
    // Without the count an earlier mark would satisfy it and finish_last could run too soon.
    std::size_t before = count("channel_walk_mark");
    model->output_model().walk_mark(verdict);
    ASSERT_TRUE(asked("channel_walk_mark", before + 1));
    finish_last("channel_walk_mark");
  }
};

TEST_F(ChannelWalk, OpeningTakesTheOutputFromTheDmxSheetAndShowsTheFirstLevel) {
  // The hold state is planted directly in the model, with no hold request made on the line. This
  // test is about what the sheet forgets; the stop on the line is covered by the tests that hold
  // through the sheet.
  TestAccess::set_dmx_hold(model->output_model(), tasks::output::HoldReport{});
  TestAccess::set_dmx_resting(model->output_model(), {1});
  TestAccess::set_dmx_held_sheet(model->output_model(), DmxState{});
  TestAccess::set_dmx_pending(model->output_model(), true);
  model->output_model().walk_channels(kUnit);
  // Checked straight after the call, before the start is answered: the DMX state must be dropped
  // as the walk opens, not when the engine replies.
  EXPECT_FALSE(model->output_model().dmx_hold());
  EXPECT_TRUE(model->output_model().dmx_resting().empty());
  EXPECT_FALSE(model->output_model().dmx_held_sheet());
  EXPECT_FALSE(model->output_model().dmx_pending());
  ASSERT_TRUE(model->output_model().channel_walk());
  // `running` spans the start and the first show: true from the moment the sheet opens, false once
  // the show is answered below.
  EXPECT_TRUE(model->output_model().channel_walk()->running);
  EXPECT_EQ((last("channel_walk_start").arguments<std::string, bool>()),
            (std::tuple<std::string, bool>{kUnit, false}));
  // Channel 1 has no levels, channels 2 and 3 have 0 and 100. The walk must therefore skip channel
  // 1 and first ask for channel 2, step 0.
  WalkPlan p = plan(3, 2, {1});
  answer_last("channel_walk_start", p);
  ASSERT_TRUE(asked("channel_walk_show"));
  EXPECT_EQ(shown(), (ShowArgs{2, 0})) << "the first walked channel";
  answer_last("channel_walk_show", view(p, 2, 0));
  ASSERT_TRUE(idle());
  EXPECT_EQ(model->output_model().channel_walk_client(), line);
  EXPECT_FALSE(model->output_model().channel_walk()->running);
  EXPECT_EQ(model->output_model().channel_walk()->view->channel.channel, 2);
  // Nothing is marked yet, and channels 2 and 3 have levels to judge.
  EXPECT_FALSE(model->output_model().channel_walk()->all_marked());
}

TEST_F(ChannelWalk, AHoldItTakesOverEndsOnTheLineBeforeTheWalkStarts) {
  held_through_sheet();

  // A walk that lights nothing would leave the held levels up unseen.
  opened(plan(2, 0));
  EXPECT_FALSE(model->output_model().dmx_hold());
  ASSERT_EQ(count("stop_dmx"), 1u) << "the hold the sheet no longer shows is ended";
  // The stop is never answered in this test, yet the walk starts: the start is queued behind the
  // stop and does not wait for its reply. What matters is the order in which the line receives the
  // two.
  EXPECT_LT(line->calls.index_of("stop_dmx"), line->calls.index_of("channel_walk_start"));
}

// The DMX sheet's first hold still on its way as the walk opens: it is
// stopped behind it, ahead of the walk's start, and its answer shows
// nothing held.
TEST_F(ChannelWalk, AFirstHoldOnItsWayIsStoppedBehindItAndShowsNothingHeld) {
  TestAccess::set_snapshots(model->readings(), {{kUnit, snapshot_with(kUnit, config(1, 2))}});
  model->output_model().send_dmx(std::nullopt);
  model->output_model().run_dmx();
  ASSERT_TRUE(asked("hold_dmx"));
  // Kept so that the hold can be answered later, after the stop and the start have been asked
  // behind it.
  testing::FakeLineClient::Asked holding = last("hold_dmx");
  model->output_model().walk_channels(kUnit);
  ASSERT_TRUE(asked("stop_dmx")) << "the hold the line is putting up would stay up unseen";
  ASSERT_TRUE(asked("channel_walk_start"));
  EXPECT_LT(line->calls.index_of("hold_dmx"), line->calls.index_of("stop_dmx"));
  EXPECT_LT(line->calls.index_of("stop_dmx"), line->calls.index_of("channel_walk_start"));
  tasks::output::HoldReport held;
  held.fixture = uid_of(kUnit);
  // The hold's report arrives after the walk has taken the output. Recording it as usual would
  // show a hold that the queued stop is about to end.
  holding.pending<tasks::output::HoldReport>().complete(held);
  answer_last("stop_dmx", std::string("output ended"));
  answer_last("channel_walk_start", plan(2, 0));
  ASSERT_TRUE(idle());
  EXPECT_FALSE(model->output_model().dmx_hold()) << "the walk took the output over";
  ASSERT_TRUE(model->output_model().dmx());
  EXPECT_FALSE(model->output_model().dmx()->held);
  EXPECT_FALSE(model->output_model().dmx()->running);
}

TEST_F(ChannelWalk, ATakeOverWhoseStopFailsIsToldAndStoppedAgainBeforeTheFirstShow) {
  held_through_sheet();

  model->output_model().walk_channels(kUnit);
  // The DMX sheet left open no longer says its levels are held.
  EXPECT_FALSE(model->output_model().dmx()->held);
  ASSERT_TRUE(asked("stop_dmx"));
  // A failed stop does not keep the walk from starting; the failure is remembered and acted on
  // when the start is answered.
  fail_last("stop_dmx", "the node did not answer");
  ASSERT_TRUE(asked("channel_walk_start"));
  answer_last("channel_walk_start", plan(2));
  EXPECT_EQ(model->error_message(), "the node did not answer") << "the held output stays up unseen";
  ASSERT_TRUE(asked("stop_dmx", 2)) << "the output the sheet no longer shows is stopped again";
  // The second stop is still unanswered here, so a zero count shows that the first show waits for
  // that answer. This differs from the start, which did not wait for the first stop.
  EXPECT_EQ(count("channel_walk_show"), 0u) << "the stop again comes before the walk shows";
  answer_last("stop_dmx", std::string("output ended"));
  ASSERT_TRUE(asked("channel_walk_show"));
  answer_last("channel_walk_show", view(plan(2), 1, 0));
  ASSERT_TRUE(idle());
  EXPECT_TRUE(model->output_model().channel_walk()->view);
}

// A walk on a rig's first universe, while the DMX sheet holds a unit (or
// its first hold is on its way): output on the walk's own universe is taken
// over, stopped there ahead of the walk's start; output on the other
// universe is no part of the walk and stays held, shown and watched, its
// line asked nothing.
struct RigWalkCase {
  // Becomes the suffix of the test's name, so it has to be unique in the suite and made of letters
  // and digits.
  const char* name;
  const char* held;  // the unit the DMX sheet holds
  bool answered;     // its hold answered before the walk opens, else on its way
  bool taken;        // the walk takes the output over
};

class ChannelWalkOnARig : public ChannelWalk, public ::testing::WithParamInterface<RigWalkCase> {};

TEST_P(ChannelWalkOnARig, TakesOverOnlyTheOutputOfItsOwnUniverse) {
  const RigWalkCase& c = GetParam();
  std::shared_ptr<testing::FakeLineClient> second = on_rig();
  // Wrapping kOther in a string compares the text; two plain char pointers would compare
  // addresses. kOther is held through the second client, while kThird shares the first one with
  // the walked unit.
  std::shared_ptr<testing::FakeLineClient> holder = c.held == std::string(kOther) ? second : line;
  model->output_model().send_dmx(std::string(c.held));
  model->output_model().run_dmx();
  // The hold may have gone to either client, so the wait looks at the holder's own requests.
  ASSERT_TRUE(wait_until([&] { return holder->last("hold_dmx") != nullptr; }, 2s));
  testing::FakeLineClient::Asked holding = *holder->last("hold_dmx");
  tasks::output::HoldReport report;
  report.fixture = uid_of(c.held);
  if (c.answered) {
    holding.pending<tasks::output::HoldReport>().complete(report);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(model->output_model().dmx_hold());
  }

  model->output_model().walk_channels(kUnit);
  ASSERT_TRUE(asked("channel_walk_start"));
  // In the cases on their way, the hold is answered only once the walk's start has been asked. A
  // report landing in the middle of the opening must be kept for the other universe and dropped
  // for the walk's own.
  if (!c.answered) holding.pending<tasks::output::HoldReport>().complete(report);
  if (c.taken) {
    ASSERT_EQ(count("stop_dmx"), 1u) << "the output the sheet no longer shows is ended";
    EXPECT_LT(line->calls.index_of("stop_dmx"), line->calls.index_of("channel_walk_start"));
    answer_last("stop_dmx", std::string("output ended"));
  }
  answer_last("channel_walk_start", plan(2, 0));
  ASSERT_TRUE(idle());
  EXPECT_FALSE(model->error_message());
  // Counted again at the end, so that a stop asked late, after the hold's report came in, is
  // caught as well.
  EXPECT_EQ(count("stop_dmx"), c.taken ? 1u : 0u);
  EXPECT_EQ(second->calls.count("stop_dmx"), 0u) << "the other universe's output was stopped";
  EXPECT_EQ(model->output_model().dmx_hold().has_value(), !c.taken);
  ASSERT_TRUE(model->output_model().dmx());
  EXPECT_EQ(model->output_model().dmx()->held, !c.taken);
  EXPECT_FALSE(model->output_model().dmx()->running);
  // A hold left alone must keep everything needed to release it later: its client, the sheet as
  // held, and a watch that is still running.
  if (!c.taken) {
    EXPECT_EQ(model->output_model().dmx_client(), second);
    EXPECT_TRUE(model->output_model().dmx_held_sheet());
    ASSERT_TRUE(model->output_model().dmx_watch()) << "the hold left standing is watched";
    EXPECT_FALSE(model->output_model().dmx_watch()->done().isFinished());
  }
  ASSERT_TRUE(model->output_model().channel_walk());
  EXPECT_EQ(model->output_model().channel_walk_client(), line);
}

// Both universes, each with the hold answered and still on its way. The walk takes the output over
// exactly when the held unit is on its own universe, whether or not the hold was answered.
INSTANTIATE_TEST_SUITE_P(
    Holds, ChannelWalkOnARig,
    ::testing::Values(RigWalkCase{"HeldOnTheOtherUniverse", kOther, true, false},
                      RigWalkCase{"OnItsWayOnTheOtherUniverse", kOther, false, false},
                      RigWalkCase{"HeldOnTheWalksUniverse", kThird, true, true},
                      RigWalkCase{"OnItsWayOnTheWalksUniverse", kThird, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// On a rig a walk opened after another universe's walk was filed and
// closed is on its own unit's line until its start answers: its sheet
// closed, or the line let go, before then finishes it there, behind its
// start, and asks nothing of the earlier walk's line.
struct FollowingWalkCase {
  const char* name;
  // Both ways out must lead to the same single finish on the second line.
  bool let_go;  // the line let go, else the sheet closed
};

class ChannelWalkAfterAnother : public ChannelWalk,
                                public ::testing::WithParamInterface<FollowingWalkCase> {};

// The first walk leaves a finished walk behind on `line`. If the second walk still pointed at that
// client until its start answered, ending it early would send the finish to the wrong universe and
// leave the new walk running.
TEST_P(ChannelWalkAfterAnother, EndsOnItsOwnUniverseBeforeItsStartAnswers) {
  std::shared_ptr<testing::FakeLineClient> second = on_rig();
  opened(plan(2));
  model->output_model().finish_channel_walk();
  ASSERT_TRUE(asked("channel_walk_finish"));
  answer_last("channel_walk_finish", std::optional(tasks::walk::WalkRecord{}));
  ASSERT_TRUE(idle());
  model->output_model().close_channel_walk();
  ASSERT_FALSE(model->output_model().channel_walk());

  model->output_model().walk_channels(kOther);
  ASSERT_TRUE(wait_until([&] { return second->last("channel_walk_start") != nullptr; }, 2s));
  if (GetParam().let_go)
    model->connect_model().disconnect();
  else
    model->output_model().close_channel_walk();
  // Read without waiting: closing the sheet or disconnecting must ask for the finish right away,
  // although the start is still open.
  EXPECT_EQ(count("channel_walk_finish"), 1u) << "the first universe's filed walk finished again";
  ASSERT_EQ(second->calls.count("channel_walk_finish"), 1u)
      << "the walk the second universe starts is left running";
  EXPECT_LT(second->calls.index_of("channel_walk_start"), second->calls.index_of("channel_walk_finish"));
  // The start now succeeds with a plan that has levels to show. Since the walk is already over,
  // the plan must neither reopen the sheet nor lead to a show.
  second->last("channel_walk_start")->pending<WalkPlan>().complete(plan(2));
  second->last("channel_walk_finish")
      ->pending<std::optional<tasks::walk::WalkRecord>>()
      .complete(std::optional<tasks::walk::WalkRecord>());
  ASSERT_TRUE(idle());
  EXPECT_FALSE(model->output_model().channel_walk());
  EXPECT_EQ(second->calls.count("channel_walk_show"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rig, ChannelWalkAfterAnother,
                         ::testing::Values(FollowingWalkCase{"SheetClosed", false},
                                           FollowingWalkCase{"LineLetGo", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The start succeeded, so the engine has a walk even though the sheet never got a view. Dropping
// the sheet alone would leave that walk behind.
TEST_F(ChannelWalk, AWalkWhoseFirstShowFailsIsFinishedOnTheLine) {
  model->output_model().walk_channels(kUnit);
  ASSERT_TRUE(asked("channel_walk_start"));
  answer_last("channel_walk_start", plan(2));
  ASSERT_TRUE(asked("channel_walk_show"));
  fail_last("channel_walk_show", "the unit did not answer");
  ASSERT_TRUE(idle());
  EXPECT_EQ(model->error_message(), "the unit did not answer");
  EXPECT_FALSE(model->output_model().channel_walk());
  // The engine walks the unit: closing the sheet finishes it there.
  ASSERT_TRUE(asked("channel_walk_finish")) << "the walk would stay on the line";
  answer_last("channel_walk_finish", std::optional<tasks::walk::WalkRecord>());
  // Letting the line go finishes a walk that is still open. This one was finished already, so the
  // count must stay at one.
  model->connect_model().disconnect();
  ASSERT_TRUE(idle());
  EXPECT_EQ(count("channel_walk_finish"), 1u);
}

// With no channel to judge, all_marked() holds without a single mark, and `running` must end with
// the start's answer because no show follows to end it.
TEST_F(ChannelWalk, APlanWithoutLevelsShowsNothingAndIsAllMarked) {
  opened(plan(2, 0));
  EXPECT_FALSE(model->output_model().channel_walk()->view);
  EXPECT_FALSE(model->output_model().channel_walk()->running);
  EXPECT_TRUE(model->output_model().channel_walk()->all_marked());
  EXPECT_EQ(count("channel_walk_show"), 0u);
}

// Unlike a failed first show, a failed start leaves no plan and no view, so the sheet closes and
// just the error remains.
TEST_F(ChannelWalk, AFailedStartClosesTheSheet) {
  model->output_model().walk_channels(kUnit);
  ASSERT_TRUE(asked("channel_walk_start"));
  fail_last("channel_walk_start", "no snapshot taken for 7FF0:00000002");
  ASSERT_TRUE(idle());
  EXPECT_FALSE(model->output_model().channel_walk());
  EXPECT_EQ(model->error_message(), "no snapshot taken for 7FF0:00000002");
}

TEST_F(ChannelWalk, NextLevelWrapsToTheFirst) {
  WalkPlan p = plan(2, 3);
  opened(p);
  model->output_model().walk_next_level();
  EXPECT_EQ(shown(), (ShowArgs{1, 1}));
  model->output_model().walk_next_level();
  EXPECT_EQ(count("channel_walk_show"), 2u) << "a show in flight ignores another";
  // The request was for step 1 but the answer says step 2. The model goes on from the view it was
  // given, so the next level is computed from 2, the last of three, and wraps to 0.
  answer_last("channel_walk_show", view(p, 1, 2));
  ASSERT_TRUE(idle());
  model->output_model().walk_next_level();
  EXPECT_EQ(shown(), (ShowArgs{1, 0}));
}

TEST_F(ChannelWalk, APassWithUnseenLevelsIsHeldBackOnce) {
  WalkPlan p = plan(3);
  // Opened by hand, since opened() would answer the first show with a view that has no unseen
  // levels.
  model->output_model().walk_channels(kUnit);
  ASSERT_TRUE(asked("channel_walk_start"));
  answer_last("channel_walk_start", p);
  ASSERT_TRUE(asked("channel_walk_show"));
  answer_last("channel_walk_show", view(p, 1, 0, true));
  ASSERT_TRUE(idle());

  // The first pass sends nothing and sets pass_warned; a second pass on the same channel goes
  // through.
  model->output_model().walk_mark("pass");
  EXPECT_EQ(model->output_model().channel_walk()->pass_warned, 1);
  EXPECT_EQ(count("channel_walk_mark"), 0u);
  // The state is copied, changed and put back, so pass_warned survives and the next pass counts as
  // the second. The note is nothing but whitespace and must reach the engine as no note at all.
  ChannelWalkState walk = *model->output_model().channel_walk();
  walk.note = "  \n ";
  TestAccess::set_channel_walk(model->output_model(), walk);
  mark("pass");
  EXPECT_EQ((last("channel_walk_mark").arguments<std::int64_t, Verdict, std::optional<std::string>>()),
            (std::tuple<std::int64_t, Verdict, std::optional<std::string>>{1, Verdict::Pass,
                                                                            std::nullopt}));
  ASSERT_TRUE(asked("channel_walk_show", 2));
  // The warning is cleared with the mark. Left set, it could let a first pass on a later channel
  // through without being held back.
  EXPECT_FALSE(model->output_model().channel_walk()->pass_warned);
  EXPECT_EQ(model->output_model().channel_walk()->marks.at(1),
            (WalkMark{Verdict::Pass, std::nullopt}));
  answer_last("channel_walk_show", view(p, 2, 0, true));
  ASSERT_TRUE(idle());

  walk = *model->output_model().channel_walk();
  // The outer spaces are trimmed, so the mark stores "flickers".
  walk.note = " flickers ";
  TestAccess::set_channel_walk(model->output_model(), walk);
  mark("fail");  // at once, unseen or not
  EXPECT_EQ(model->output_model().channel_walk()->marks.at(2),
            (WalkMark{Verdict::Fail, "flickers"}));
  ASSERT_TRUE(asked("channel_walk_show", 3));
  answer_last("channel_walk_show", view(p, 3, 0));
  ASSERT_TRUE(idle());

  // An unknown verdict is refused before it reaches the line: the count stays at the two marks
  // made above, and the error quotes the word.
  model->output_model().walk_mark("maybe");
  EXPECT_EQ(count("channel_walk_mark"), 2u);
  ASSERT_TRUE(model->error_message());
  EXPECT_NE(model->error_message()->find("\"maybe\""), std::string::npos);
}

TEST_F(ChannelWalk, MarkingMovesToTheNextUnmarkedChannelAfterThenBefore) {
  struct Case {
    std::set<std::int64_t> marked;
    int marking;
    std::optional<int> next;
  };
  // The search runs upward from the marked channel, then from channel 1. Marking 5 with 6 done
  // gives 7; marking 8 with none done wraps to 1; marking 8 with 1 to 3 done wraps to 4; marking 1
  // with 2 to 8 done leaves nothing.
  for (const Case& c : std::vector<Case>{{{6}, 5, 7},
                                         {{}, 8, 1},
                                         {{2, 3, 4, 5, 6, 7, 8}, 1, std::nullopt},
                                         {{1, 2, 3}, 8, 4},
                                         {{}, 3, 4}}) {
    WalkPlan p = plan(8);
    ChannelWalkState walk;
    walk.uid = kUnit;
    walk.plan = p;
    walk.view = view(p, c.marking, 0);
    for (std::int64_t m : c.marked) walk.marks[m] = WalkMark{Verdict::Skip, std::nullopt};
    // The walk is planted rather than opened, so every case starts from its own marks and view.
    // The line's requests do add up across cases, hence the count taken before marking.
    TestAccess::set_channel_walk(model->output_model(), walk);
    std::size_t shows = count("channel_walk_show");
    mark("skip");
    ASSERT_TRUE(idle());
    EXPECT_TRUE(model->output_model().channel_walk()->marks.contains(c.marking));
    if (c.next) {
      ASSERT_EQ(count("channel_walk_show"), shows + 1) << "marking " << c.marking;
      EXPECT_EQ(shown(), (ShowArgs{*c.next, 0})) << "marking " << c.marking;
      answer_last("channel_walk_show", view(p, *c.next, 0));
      ASSERT_TRUE(idle());
    } else {
      // With nothing left to show, the last mark must not ask for a show, not even of the channel
      // just marked.
      EXPECT_EQ(count("channel_walk_show"), shows) << "every channel is marked";
      EXPECT_TRUE(model->output_model().channel_walk()->all_marked());
    }
  }
}

TEST_F(ChannelWalk, FinishingKeepsTheRecordAndClosingAnUnfinishedWalkFilesIt) {
  opened(plan(2));
  model->output_model().finish_channel_walk();
  ASSERT_TRUE(asked("channel_walk_finish"));
  answer_last("channel_walk_finish", std::optional(tasks::walk::WalkRecord{}));
  ASSERT_TRUE(idle());
  EXPECT_TRUE(model->output_model().channel_walk()->record);
  // The view goes once the record is in, as no level is being walked any more.
  EXPECT_FALSE(model->output_model().channel_walk()->view);
  // Finished again, it asks nothing (the line, with no walk left, would
  // answer no record) and keeps its record.
  model->output_model().finish_channel_walk();
  ASSERT_TRUE(idle());
  EXPECT_TRUE(model->output_model().channel_walk()->record);
  model->output_model().close_channel_walk();
  EXPECT_FALSE(model->output_model().channel_walk());
  EXPECT_EQ(count("channel_walk_finish"), 1u) << "a finished walk is not finished again";

  opened(plan(2));
  model->output_model().close_channel_walk();
  // The sheet is gone before the line answers; the finish goes on behind it, and its empty answer
  // must not bring the sheet back.
  EXPECT_FALSE(model->output_model().channel_walk()) << "closed at once";
  ASSERT_TRUE(asked("channel_walk_finish", 2));
  answer_last("channel_walk_finish", std::optional<tasks::walk::WalkRecord>());
  ASSERT_TRUE(idle());
  EXPECT_FALSE(model->output_model().channel_walk());

  // Finished twice before the line answers: the second finds no walk left,
  // and the first one's record stands.
  opened(plan(2));
  model->output_model().finish_channel_walk();
  model->output_model().finish_channel_walk();
  // One finish from the first walk, one from closing the second, and two from this one.
  ASSERT_TRUE(asked("channel_walk_finish", 4));
  std::vector<testing::FakeLineClient::Asked> finishes;
  // Both open requests have the same name, and the fixture's last() reaches just the newer.
  // Collecting them in order puts this walk's two at indexes 2 and 3.
  for (const auto& call : line->asked)
    if (call.name == "channel_walk_finish") finishes.push_back(call);
  ASSERT_EQ(finishes.size(), 4u);
  finishes[2].pending<std::optional<tasks::walk::WalkRecord>>().complete(tasks::walk::WalkRecord{});
  // The empty answer comes after the real record. Storing it as it is would erase the record.
  finishes[3].pending<std::optional<tasks::walk::WalkRecord>>().complete(std::nullopt);
  ASSERT_TRUE(idle());
  EXPECT_TRUE(model->output_model().channel_walk()->record);
}

}  // namespace channel_walk_test
}  // namespace veltrix::appmodel::output_test
