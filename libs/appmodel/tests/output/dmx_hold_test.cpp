// Holding the DMX sheet's levels on the line: the first hold, live changes
// coalesced into re-holds, the release, the watch on a rig, and a hold that
// answers after its line was let go.

#include <gtest/gtest.h>

#include "held_background_work.hpp"
#include "output_fixture.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::output_test {
namespace dmx_hold_test {

using tasks::output::HoldReport;
using HoldArgs = std::tuple<std::optional<std::string>, std::optional<std::int64_t>,
                            client::LevelPairs, std::optional<std::pair<std::int64_t, std::int64_t>>,
                            std::optional<std::int64_t>>;

HoldReport report(std::optional<std::uint16_t> start = 1, std::optional<std::uint16_t> footprint = 2,
                  std::uint16_t slots = 2) {
  HoldReport r;
  r.fixture = uid_of(kUnit);
  r.start_address = start;
  r.footprint = footprint;
  r.slots = slots;
  return r;
}

class DmxHold : public OutputFixture {
 protected:
  // The sheet of kUnit open with two unnamed channels at 1 and 2.
  void open_sheet() {
    TestAccess::set_snapshots(model->readings(), {{kUnit, snapshot_with(kUnit, config(1, 2))}});
    model->output_model().send_dmx(std::nullopt);
    ASSERT_TRUE(model->output_model().dmx());
  }
  void set_level(int row, int level) {
    DmxState sheet = *model->output_model().dmx();
    sheet.rows[static_cast<std::size_t>(row)].level = level;
    TestAccess::set_dmx(model->output_model(), sheet);
    model->output_model().dmx_levels_changed();
  }
  // Opens the sheet, sets both rows and holds them.
  void held(HoldReport answer = report()) {
    open_sheet();
    DmxState sheet = *model->output_model().dmx();
    sheet.rows[0].level = 10;
    sheet.rows[1].level = 20;
    TestAccess::set_dmx(model->output_model(), sheet);
    model->output_model().run_dmx();
    ASSERT_TRUE(asked("hold_dmx"));
    answer_last("hold_dmx", answer);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(model->output_model().dmx_hold());
  }
  HoldArgs hold_args() {
    return last("hold_dmx").arguments<std::optional<std::string>, std::optional<std::int64_t>,
                                      client::LevelPairs,
                                      std::optional<std::pair<std::int64_t, std::int64_t>>,
                                      std::optional<std::int64_t>>();
  }
};

TEST_F(DmxHold, TheFirstHoldSendsThePlanAndRecordsWhatTheEngineHolds) {
  held(report(5, 2));
  const HoldArgs sent = hold_args();
  EXPECT_EQ(std::get<0>(sent), std::string(kUnit));
  EXPECT_EQ(std::get<1>(sent), std::nullopt);
  EXPECT_EQ(std::get<2>(sent), (client::LevelPairs{{1, 10}, {2, 20}}));
  EXPECT_EQ(std::get<3>(sent), std::nullopt) << "a first hold is placed by the engine";
  EXPECT_EQ(std::get<4>(sent), std::nullopt) << "a short frame";
  EXPECT_EQ(model->output_model().dmx_client(), line);
  EXPECT_TRUE(model->output_model().dmx()->held);
  EXPECT_FALSE(model->output_model().dmx()->running);
  EXPECT_EQ(model->output_model().dmx()->placed, (std::pair<std::uint16_t, std::uint16_t>{5, 2}));
  EXPECT_EQ(model->output_model().dmx_held_sheet(), model->output_model().dmx());
  EXPECT_TRUE(model->output_model().dmx_resting().empty());
  EXPECT_FALSE(model->output_model().dmx_watch()) << "a single line has no watch";
  EXPECT_FALSE(model->output_model().dmx_rehold())
      << "nothing changed while the hold was in flight";
}

TEST_F(DmxHold, AFailedFirstHoldLeavesTheEarlierHoldStanding) {
  held();
  model->output_model().run_dmx();
  ASSERT_TRUE(asked("hold_dmx", 2));
  fail_last("hold_dmx", "the line refused");
  ASSERT_TRUE(idle());
  EXPECT_EQ(model->error_message(), "the line refused");
  EXPECT_FALSE(model->output_model().dmx()->running);
  EXPECT_EQ(model->output_model().dmx_hold(), report());
}

TEST_F(DmxHold, FiveQuickChangesAreHeldTwiceWithTheLatestLevels) {
  held();
  for (int change = 1; change <= 5; ++change) {
    set_level(0, 100 + change);
    if (change < 5) advance(10ms);
  }
  EXPECT_EQ(count("hold_dmx"), 1u) << "nothing before the pause";
  advance(39ms);
  EXPECT_EQ(count("hold_dmx"), 1u);
  advance(1ms);  // 80 ms after the first change
  ASSERT_TRUE(asked("hold_dmx", 2));
  EXPECT_EQ(std::get<2>(hold_args()), (client::LevelPairs{{1, 105}, {2, 20}}));
  EXPECT_EQ(std::get<3>(hold_args()), (std::pair<std::int64_t, std::int64_t>{1, 2}))
      << "re-holds keep the placement";
  HoldReport second = report();
  second.slots = 9;
  answer_last("hold_dmx", second);
  EXPECT_EQ(model->output_model().dmx_hold(), second);

  // The later four changes came after the task last looked: one more pass.
  advance(79ms);
  EXPECT_EQ(count("hold_dmx"), 2u);
  advance(1ms);
  ASSERT_TRUE(asked("hold_dmx", 3));
  EXPECT_EQ(std::get<2>(hold_args()), (client::LevelPairs{{1, 105}, {2, 20}}));
  answer_last("hold_dmx", report());
  ASSERT_TRUE(wait_until([&] { return !model->output_model().dmx_rehold(); }, 2s));
  advance(1s);
  EXPECT_EQ(count("hold_dmx"), 3u) << "then the task ends";
}

TEST_F(DmxHold, AChangeWhileAReholdIsInFlightGivesExactlyOneMore) {
  held();
  set_level(1, 0);
  advance(80ms);
  ASSERT_TRUE(asked("hold_dmx", 2));
  set_level(1, 77);  // while the request is in flight
  advance(500ms);
  EXPECT_EQ(count("hold_dmx"), 2u) << "one request in flight at a time";
  answer_last("hold_dmx", report());
  advance(79ms);
  EXPECT_EQ(count("hold_dmx"), 2u);
  advance(1ms);
  ASSERT_TRUE(asked("hold_dmx", 3));
  EXPECT_EQ(std::get<2>(hold_args()), (client::LevelPairs{{1, 10}, {2, 77}}));
  answer_last("hold_dmx", report());
  advance(1s);
  EXPECT_EQ(count("hold_dmx"), 3u);
}

TEST_F(DmxHold, ChangesDuringTheFirstHoldFollowItOnce) {
  open_sheet();
  model->output_model().run_dmx();
  ASSERT_TRUE(asked("hold_dmx"));
  EXPECT_TRUE(model->output_model().dmx()->running);
  model->output_model().run_dmx();
  EXPECT_EQ(count("hold_dmx"), 1u) << "a second first hold waits for the first";
  set_level(0, 42);  // the sheet is not held yet: only the signature tells
  answer_last("hold_dmx", report());
  ASSERT_TRUE(model->output_model().dmx_rehold());
  advance(80ms);
  ASSERT_TRUE(asked("hold_dmx", 2));
  EXPECT_EQ(std::get<2>(hold_args()), (client::LevelPairs{{1, 42}}));
}

TEST_F(DmxHold, AReportWithoutAPlacementLeavesReholdsUnplaced) {
  held(report(std::nullopt, std::nullopt));
  EXPECT_FALSE(model->output_model().dmx()->placed);
  set_level(0, 1);
  advance(80ms);
  ASSERT_TRUE(asked("hold_dmx", 2));
  EXPECT_EQ(std::get<3>(hold_args()), std::nullopt);
}

TEST_F(DmxHold, ReleaseDuringAReholdDropsItsLateReport) {
  held();
  set_level(0, 200);
  advance(80ms);
  ASSERT_TRUE(asked("hold_dmx", 2));
  model->output_model().release_dmx();
  EXPECT_FALSE(model->output_model().dmx_rehold());
  EXPECT_FALSE(model->output_model().dmx_pending());
  ASSERT_TRUE(asked("stop_dmx"));
  HoldReport late = report();
  late.slots = 99;
  answer_last("hold_dmx", late);
  EXPECT_EQ(model->output_model().dmx_hold(), report())
      << "the cancelled re-hold's report is dropped";
  answer_last("stop_dmx", std::string("stopped"));
  ASSERT_TRUE(idle());
  EXPECT_FALSE(model->output_model().dmx_hold());
  EXPECT_FALSE(model->output_model().dmx_held_sheet());
  EXPECT_TRUE(model->output_model().dmx_resting().empty());
  EXPECT_FALSE(model->output_model().dmx()->held);
  EXPECT_FALSE(model->output_model().dmx()->placed);
  EXPECT_EQ(model->output_model().dmx_client(), line) << "the next first hold replaces it";
  advance(1s);
  EXPECT_EQ(count("hold_dmx"), 2u);
}

TEST_F(DmxHold, AReleaseAnsweredAfterALaterHoldLeavesThatHoldStanding) {
  // The release asks, then a new hold behind it; the line ran the release
  // first. Whichever answer the model hears first, the later hold is the
  // one the line holds: owned, shown, and not stopped again.
  for (const bool release_heard_first : {false, true}) {
    SCOPED_TRACE(release_heard_first ? "the release heard first" : "the later hold heard first");
    held();
    const std::size_t holds = count("hold_dmx");
    const std::size_t stops = count("stop_dmx");
    model->output_model().release_dmx();
    ASSERT_TRUE(asked("stop_dmx", stops + 1));
    model->output_model().run_dmx();
    ASSERT_TRUE(asked("hold_dmx", holds + 1));
    HoldReport later = report(1, 2, 7);
    if (release_heard_first) answer_last("stop_dmx", std::string("stopped"));
    answer_last("hold_dmx", later);
    if (!release_heard_first) answer_last("stop_dmx", std::string("stopped"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(model->output_model().dmx_hold(), later);
    EXPECT_EQ(model->output_model().dmx_client(), line);
    EXPECT_TRUE(model->output_model().dmx()->held);
    EXPECT_TRUE(model->output_model().dmx_held_sheet());
    advance(5s);
    EXPECT_EQ(count("stop_dmx"), stops + 1) << "the later hold was stopped";
    EXPECT_EQ(count("hold_dmx"), holds + 1);
  }
}

// A level changed while the release is on its way (the sheet still shows
// held): the line runs the release first, so a re-hold asked behind it
// would hold the output again, which nothing shows nor stops, once the
// release is answered or the line let go.
class DmxReleaseOnItsWay : public DmxHold, public ::testing::WithParamInterface<bool> {};

TEST_P(DmxReleaseOnItsWay, AChangeHoldsNothingAgain) {
  const bool let_go_first = GetParam();  // else the release answered first
  held();
  const std::size_t holds = count("hold_dmx");
  const std::size_t stops = count("stop_dmx");
  model->output_model().release_dmx();
  ASSERT_TRUE(asked("stop_dmx", stops + 1));
  testing::FakeLineClient::Asked stop = last("stop_dmx");
  set_level(0, 200);
  advance(1s);
  EXPECT_EQ(count("hold_dmx"), holds) << "a re-hold was asked behind the release";
  if (!let_go_first) {
    stop.pending<std::string>().complete(std::string("stopped"));
    ASSERT_TRUE(idle());
    EXPECT_FALSE(model->output_model().dmx_hold());
    set_level(1, 30);
    advance(1s);
    EXPECT_EQ(count("hold_dmx"), holds) << "a released sheet's change re-holds";
  }
  model->connect_model().disconnect();
  if (let_go_first) stop.pending<std::string>().complete(std::string("stopped"));
  ASSERT_TRUE(idle());
  advance(1s);
  std::optional<std::size_t> last_hold;
  std::optional<std::size_t> last_stop;
  for (std::size_t i = 0; i < line->asked.size(); ++i) {
    if (line->asked[i].name == "hold_dmx") last_hold = i;
    if (line->asked[i].name == "stop_dmx") last_stop = i;
  }
  EXPECT_TRUE(last_stop && last_hold < last_stop) << "the output stays held on the line let go";
}

INSTANTIATE_TEST_SUITE_P(Answers, DmxReleaseOnItsWay, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "LetGoFirst" : "ReleasedFirst"; });

TEST_F(DmxHold, AFailedReleaseKeepsTheHoldAndReleaseWithNothingHeldStillAsks) {
  held();
  model->output_model().release_dmx();
  ASSERT_TRUE(asked("stop_dmx"));
  fail_last("stop_dmx", "no answer");
  ASSERT_TRUE(idle());
  EXPECT_TRUE(model->output_model().dmx_hold());
  EXPECT_TRUE(model->output_model().dmx()->held);

  TestAccess::set_dmx_hold(model->output_model(), std::nullopt);
  model->output_model().release_dmx();
  ASSERT_TRUE(asked("stop_dmx", 2));
  answer_last("stop_dmx", std::string());
  ASSERT_TRUE(idle());
  EXPECT_FALSE(model->output_model().dmx_hold());
}

TEST_F(DmxHold, AFirstHoldAnsweredAfterADisconnectSetsNothing) {
  open_sheet();
  model->output_model().run_dmx();
  ASSERT_TRUE(asked("hold_dmx"));
  model->connect_model().disconnect();
  answer_last("hold_dmx", report());
  ASSERT_TRUE(idle());
  EXPECT_FALSE(model->output_model().dmx_hold()) << "the hold belonged to a line that is gone";
  EXPECT_FALSE(model->output_model().dmx_client());
  EXPECT_FALSE(model->output_model().dmx_held_sheet());
  EXPECT_FALSE(model->error_message());
}

TEST_F(DmxHold, AFirstHoldInFlightAsTheLineGoesIsStoppedBehindIt) {
  open_sheet();
  model->output_model().run_dmx();
  ASSERT_TRUE(asked("hold_dmx"));
  model->connect_model().disconnect();
  // The line takes the hold after all: the stop queued behind it ends it.
  answer_last("hold_dmx", report());
  ASSERT_TRUE(idle());
  EXPECT_EQ(count("stop_dmx"), 1u) << "the output would stay held on a line let go";
}

// A line let go with output held or on its way, or whose end the watch
// heard: once every call asked of it has ended and the let-go's own work
// has run, nothing of the model keeps its client (which would keep the
// line's session, and a widget's port, open).
enum class HeldAtTheLetGo { Held, HoldOnItsWay, EndHeardByTheWatch };

class DmxLetGo : public DmxHold, public ::testing::WithParamInterface<HeldAtTheLetGo> {};

TEST_P(DmxLetGo, TheLineIsKeptByNoOneOnceEveryCallEnded) {
  HeldBackgroundWork work;
  switch (GetParam()) {
    case HeldAtTheLetGo::Held:
      held();
      break;
    case HeldAtTheLetGo::HoldOnItsWay:
      open_sheet();
      model->output_model().run_dmx();
      ASSERT_TRUE(asked("hold_dmx"));
      break;
    case HeldAtTheLetGo::EndHeardByTheWatch:
      held();
      model->output_model().watch_dmx(line);
      advance(1s);
      ASSERT_TRUE(asked("dmx_ended"));
      answer_last("dmx_ended", std::optional<std::string>("The node stopped sending."));
      ASSERT_FALSE(model->output_model().dmx_hold());
      break;
  }
  model->connect_model().disconnect();
  if (GetParam() == HeldAtTheLetGo::HoldOnItsWay) answer_last("hold_dmx", report());
  for (int round = 0; round < 3; ++round) {
    line->fail_open();
    settle();
    work.run();
    settle();
  }
  ASSERT_TRUE(idle());
  EXPECT_EQ(line.use_count(), 1) << "the let-go line is still kept";
}

std::string let_go_case_name(const ::testing::TestParamInfo<HeldAtTheLetGo>& info) {
  static const char* const kNames[] = {"Held", "HoldOnItsWay", "EndHeardByTheWatch"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(LetGo, DmxLetGo,
                         ::testing::Values(HeldAtTheLetGo::Held, HeldAtTheLetGo::HoldOnItsWay,
                                           HeldAtTheLetGo::EndHeardByTheWatch),
                         let_go_case_name);

TEST_F(DmxHold, TheWatchClearsAHoldThatEndedElsewhere) {
  held();
  model->output_model().watch_dmx(line);
  ASSERT_TRUE(model->output_model().dmx_watch());
  advance(999ms);
  EXPECT_EQ(count("dmx_ended"), 0u);
  advance(1ms);
  ASSERT_TRUE(asked("dmx_ended"));
  answer_last("dmx_ended", std::optional<std::string>());
  advance(1s);
  ASSERT_TRUE(asked("dmx_ended", 2));
  set_level(0, 1);  // a re-hold waits in its pause
  answer_last("dmx_ended", std::optional<std::string>("The node stopped sending."));
  EXPECT_FALSE(model->output_model().dmx_hold());
  EXPECT_FALSE(model->output_model().dmx_rehold());
  EXPECT_FALSE(model->output_model().dmx_held_sheet());
  EXPECT_FALSE(model->output_model().dmx()->held);
  EXPECT_EQ(model->error_message(), "The node stopped sending.");
  advance(5s);
  EXPECT_EQ(count("dmx_ended"), 2u);
  EXPECT_EQ(count("hold_dmx"), 1u);
}

TEST_F(DmxHold, AReHoldAnsweredAfterTheWatchHeardTheHoldEndIsStoppedOnTheLine) {
  // The watch asks, a level changes and its re-hold asks; the watch hears
  // the output ended elsewhere. Whichever answer comes first, what the line
  // holds is what the sheet shows: held and owned, or stopped.
  for (const bool rehold_first : {false, true}) {
    SCOPED_TRACE(rehold_first ? "the re-hold answered first" : "the watch answered first");
    held();
    const std::size_t holds = count("hold_dmx");
    const std::size_t stops = count("stop_dmx");
    const std::size_t asks = count("dmx_ended");
    model->output_model().watch_dmx(line);
    advance(1s);
    ASSERT_TRUE(asked("dmx_ended", asks + 1));
    set_level(0, 1);
    advance(80ms);
    ASSERT_TRUE(asked("hold_dmx", holds + 1));
    if (rehold_first) answer_last("hold_dmx", report());
    answer_last("dmx_ended", std::optional<std::string>("The node stopped sending."));
    if (!rehold_first) answer_last("hold_dmx", report());
    settle();
    // The line ran the watch's question before the re-hold: answered first,
    // the re-hold stands, its output held and shown; answered after the
    // end was heard, what it put back is stopped.
    EXPECT_EQ(model->output_model().dmx_hold().has_value(), rehold_first)
        << "what the line holds is what the sheet shows";
    EXPECT_EQ(model->output_model().dmx()->held, rehold_first);
    EXPECT_EQ(count("stop_dmx"), stops + (rehold_first ? 0u : 1u));
    if (!rehold_first) answer_last("stop_dmx", std::string("output ended"));
    advance(5s);
    EXPECT_FALSE(model->output_model().dmx_rehold());
    EXPECT_EQ(count("hold_dmx"), holds + 1);
    model->dismiss_error();
  }
}

TEST_F(DmxHold, AReHoldPutBackAfterTheEndWhoseStopFailsIsShownHeld) {
  // The re-hold's request answered after the watch heard the output end put
  // the output back, and the stop that ends it fails: the output stays up
  // on the line, so it is shown held with the levels sent, to be released,
  // and the failure told.
  held();
  const std::size_t holds = count("hold_dmx");
  model->output_model().watch_dmx(line);
  advance(1s);
  ASSERT_TRUE(asked("dmx_ended"));
  set_level(0, 1);
  advance(80ms);
  ASSERT_TRUE(asked("hold_dmx", holds + 1));
  answer_last("dmx_ended", std::optional<std::string>("The node stopped sending."));
  EXPECT_FALSE(model->output_model().dmx_hold());
  answer_last("hold_dmx", report());
  ASSERT_TRUE(asked("stop_dmx"));
  model->dismiss_error();
  fail_last("stop_dmx", "the node did not answer");
  settle();
  ASSERT_TRUE(model->output_model().dmx_hold()) << "the output the line still holds is shown nowhere";
  ASSERT_TRUE(model->output_model().dmx());
  EXPECT_TRUE(model->output_model().dmx()->held);
  ASSERT_TRUE(model->output_model().dmx_held_sheet());
  EXPECT_EQ(model->output_model().dmx_held_sheet()->rows[0].level, 1.0);
  EXPECT_TRUE(model->error_message());
  EXPECT_FALSE(model->output_model().dmx_rehold());
  EXPECT_FALSE(model->output_model().dmx_rehold_outliving());

  model->output_model().release_dmx();
  ASSERT_TRUE(asked("stop_dmx", 2));
  answer_last("stop_dmx", std::string("output ended"));
  ASSERT_TRUE(idle());
  EXPECT_FALSE(model->output_model().dmx_hold());
  EXPECT_EQ(count("hold_dmx"), holds + 1);
}

TEST_F(DmxHold, AReHoldOnItsWayWhenTheReleaseIsAskedLeavesNothingHeld) {
  // A level changed and its re-hold is on its way when the sheet is
  // released: the line takes the re-hold, then the stop, so nothing is held
  // whichever answer the model hears first. Heard after the release, the
  // re-hold's answer is taken for output put back and stopped again; a
  // change made behind the release asks nothing (DmxReleaseOnItsWay).
  for (const bool rehold_first : {false, true}) {
    SCOPED_TRACE(rehold_first ? "the re-hold answered first" : "the release answered first");
    held();
    const std::size_t holds = count("hold_dmx");
    const std::size_t stops = count("stop_dmx");
    set_level(0, 1);
    advance(80ms);
    ASSERT_TRUE(asked("hold_dmx", holds + 1));
    testing::FakeLineClient::Asked rehold = last("hold_dmx");
    model->output_model().release_dmx();
    ASSERT_TRUE(asked("stop_dmx", stops + 1));
    testing::FakeLineClient::Asked release = last("stop_dmx");
    set_level(0, 2);
    advance(80ms);
    EXPECT_EQ(count("hold_dmx"), holds + 1) << "a change behind the release holds nothing again";
    if (rehold_first) rehold.pending<tasks::output::HoldReport>().complete(report());
    release.pending<std::string>().complete(std::string("output ended"));
    settle();
    if (!rehold_first) rehold.pending<tasks::output::HoldReport>().complete(report());
    settle();
    if (count("stop_dmx") > stops + 1) answer_last("stop_dmx", std::string("output ended"));
    ASSERT_TRUE(idle());
    EXPECT_FALSE(model->output_model().dmx_hold()) << "what the line holds is what the sheet shows";
    EXPECT_FALSE(model->output_model().dmx()->held);
    EXPECT_FALSE(model->output_model().dmx_rehold());
    EXPECT_EQ(count("hold_dmx"), holds + 1);
  }
}

TEST_F(DmxHold, AFirstHoldOnAnotherUniverseAfterTheEndIsReleasedOnItsOwnLine) {
  // On a rig the watch heard the first universe's output end; the sheet of
  // a unit on the second is held, and released before the line answered:
  // the stop goes to the second universe's line, not to the one whose
  // hold ended before.
  std::shared_ptr<testing::FakeLineClient> second = on_rig();
  held();
  advance(1s);
  ASSERT_TRUE(asked("dmx_ended"));
  answer_last("dmx_ended", std::optional<std::string>("The node stopped sending."));
  ASSERT_FALSE(model->output_model().dmx_hold());
  model->dismiss_error();
  const std::size_t stops = count("stop_dmx");
  model->output_model().send_dmx(std::string(kOther));
  model->output_model().run_dmx();
  ASSERT_TRUE(wait_until([&] { return second->last("hold_dmx") != nullptr; }, 2s));
  model->output_model().release_dmx();
  settle();
  EXPECT_EQ(count("stop_dmx"), stops) << "the stop went to the line whose hold ended before";
  EXPECT_EQ(second->calls.count("stop_dmx"), 1u) << "the output would stay on the second universe";
}

// On a rig the sheet's hold asked again while the watch asks whether the
// output ended, the two asked in either order and answered in either
// order: the line runs them in the order asked, so an end told by a
// question asked after the hold is that hold's output's, and one asked
// before it is of the output the hold then put back. What the line holds
// is what the sheet shows, and the hold shown is watched.
struct AskedAgainCase {
  const char* name;
  bool asked_first;  // the watch's question asked before the hold
  bool ended_first;  // the end told before the hold answers
  bool held;         // the line holds the output at the end
};

class DmxHeldAgain : public DmxHold, public ::testing::WithParamInterface<AskedAgainCase> {};

TEST_P(DmxHeldAgain, TheEndTheWatchHearsIsOfTheOutputTheLineRanItAfter) {
  const AskedAgainCase& c = GetParam();
  on_rig();
  held();
  ASSERT_TRUE(model->output_model().dmx_watch());
  if (c.asked_first) {
    advance(1s);
    ASSERT_TRUE(asked("dmx_ended"));
  }
  model->output_model().run_dmx();
  ASSERT_TRUE(asked("hold_dmx", 2));
  if (!c.asked_first) {
    advance(1s);
    ASSERT_TRUE(asked("dmx_ended"));
  }
  testing::FakeLineClient::Asked asking = last("dmx_ended");
  auto tell_end = [&] {
    asking.pending<std::optional<std::string>>().complete(std::string("The node stopped sending."));
    settle();
  };
  if (c.ended_first) tell_end();
  answer_last("hold_dmx", report());
  if (!c.ended_first) tell_end();
  ASSERT_TRUE(idle());

  EXPECT_EQ(model->output_model().dmx_hold().has_value(), c.held);
  EXPECT_EQ(model->output_model().dmx()->held, c.held);
  EXPECT_EQ(count("stop_dmx"), 0u) << "the line holds what the sheet shows";
  // The end told of this output is in the banner; one of the output before
  // it ended what the sheet showed then only when told before this hold.
  EXPECT_EQ(model->error_message().has_value(), !c.held || c.ended_first);
  const std::size_t asks = count("dmx_ended");
  advance(1s);
  EXPECT_EQ(count("dmx_ended"), asks + (c.held ? 1u : 0u)) << "the hold shown is watched";
}

INSTANTIATE_TEST_SUITE_P(
    Rig, DmxHeldAgain,
    ::testing::Values(AskedAgainCase{"HoldAskedFirstAnsweredFirst", false, false, false},
                      AskedAgainCase{"HoldAskedFirstEndToldFirst", false, true, false},
                      AskedAgainCase{"WatchAskedFirstHoldAnsweredFirst", true, false, true},
                      AskedAgainCase{"WatchAskedFirstEndToldFirst", true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// On a rig the model holds one output: the sheet of a unit on another
// universe sent while a hold stands ends that hold on its own line first,
// and asks the new hold only once it ended; a stop that fails leaves the
// first output held and shown, and the new hold is not asked.
struct ElsewhereCase {
  const char* name;
  bool stop_fails;
};

class DmxHeldElsewhere : public DmxHold, public ::testing::WithParamInterface<ElsewhereCase> {};

TEST_P(DmxHeldElsewhere, TheOutputOnTheFirstUniverseEndsBeforeTheSecondIsHeld) {
  const ElsewhereCase& c = GetParam();
  std::shared_ptr<testing::FakeLineClient> second = on_rig();
  held();
  ASSERT_EQ(model->output_model().dmx_client(), line);
  model->output_model().send_dmx(std::string(kOther));
  ASSERT_EQ(model->output_model().dmx()->uid, kOther);
  model->output_model().run_dmx();
  ASSERT_TRUE(asked("stop_dmx"));
  EXPECT_EQ(second->calls.count("hold_dmx"), 0u) << "asked before the first universe's output ended";
  if (c.stop_fails) {
    fail_last("stop_dmx", "the node did not answer");
    ASSERT_TRUE(idle());
    EXPECT_EQ(second->calls.count("hold_dmx"), 0u);
    EXPECT_EQ(model->output_model().dmx_client(), line);
    ASSERT_TRUE(model->output_model().dmx_hold()) << "the output still on the line is shown held";
    ASSERT_TRUE(model->output_model().dmx_held_sheet());
    EXPECT_EQ(model->output_model().dmx_held_sheet()->uid, kUnit);
    EXPECT_FALSE(model->output_model().dmx()->running);
    EXPECT_TRUE(model->error_message());
    return;
  }
  answer_last("stop_dmx", std::string("output ended"));
  ASSERT_TRUE(wait_until([&] { return second->last("hold_dmx") != nullptr; }, 2s));
  HoldReport answer = report();
  answer.fixture = uid_of(kOther);
  second->last("hold_dmx")->pending<HoldReport>().complete(answer);
  settle();
  ASSERT_TRUE(idle());
  EXPECT_EQ(count("stop_dmx"), 1u);
  EXPECT_EQ(model->output_model().dmx_client(), second);
  ASSERT_TRUE(model->output_model().dmx_hold());
  EXPECT_TRUE(model->output_model().dmx()->held);
  ASSERT_TRUE(model->output_model().dmx_held_sheet());
  EXPECT_EQ(model->output_model().dmx_held_sheet()->uid, kOther);
  EXPECT_FALSE(model->error_message());
  ASSERT_TRUE(model->output_model().dmx_watch()) << "the new hold is watched";
  EXPECT_FALSE(model->output_model().dmx_watch()->done().isFinished());
}

INSTANTIATE_TEST_SUITE_P(Rig, DmxHeldElsewhere,
                         ::testing::Values(ElsewhereCase{"StopAnswered", false}, ElsewhereCase{"StopFails", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace dmx_hold_test
}  // namespace veltrix::appmodel::output_test
