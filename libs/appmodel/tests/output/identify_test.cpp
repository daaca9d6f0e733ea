// Identify: one unit toggled, the identify walk over a line's chosen units,
// its stop, lighting the unlabelled, and the lit set following snapshots.

#include <gtest/gtest.h>

#include "held_background_work.hpp"
#include "output_fixture.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::output_test {
namespace identify_test {

using tasks::identify::WalkStep;
using tasks::scan::FailedFixture;

WalkStep step(std::optional<std::string> lit, std::size_t position, std::size_t count = 3,
              std::vector<FailedFixture> failed = {}) {
  WalkStep s;
  if (lit) s.lit = uid_of(*lit);
  s.position = position;
  s.count = count;
  s.failed = std::move(failed);
  return s;
}

FailedFixture failed(const std::string& uid, const std::string& why) {
  return FailedFixture{uid_of(uid), std::nullopt, text::Sentence("x", {}, why)};
}

class Identify : public OutputFixture {
 protected:
  // Starts a walk of the three units and answers its start.
  std::shared_ptr<IdentifyWalkState> walking() {
    model->output_model().identify_each(3s);
    EXPECT_TRUE(asked("identify_walk_start"));
    finish_last("identify_walk_start");
    EXPECT_TRUE(asked("identify_walk_step"));
    return model->output_model().walk();
  }
  // A line whose discovery finds kUnit and kOther, read already, each
  // unit's identity refused; its switches answered by the test.
  void discovering() {
    TestAccess::set_snapshots(model->readings(), {{kUnit, snapshot_with(kUnit, config(1, 2))}});
    line->answer("discover", std::vector<rdm::Uid>{uid_of(kUnit), uid_of(kOther)});
    line->answer("discovery_unresolved", std::vector<findings::assess::UnresolvedUid>{});
    line->answer("discovery_roster", std::optional<tasks::roster::Roster>{});
    line->refuse("identity", client::ClientError("no identity"));
  }
  // Answers the switch of `uid` to `on` once it was asked.
  void answer_switch(const std::string& uid, bool on) {
    ASSERT_TRUE(wait_until([&] { return find_switch(uid, on) != nullptr; }, 2s)) << uid << on;
    find_switch(uid, on)->pending<void>().complete();
    settle();
  }
  testing::FakeLineClient::Asked* find_switch(const std::string& uid, bool on) {
    for (auto& call : line->asked)
      if (call.name == "set_identify_lit" &&
          call.arguments<std::string, bool>() == std::tuple<std::string, bool>{uid, on})
        return &call;
    return nullptr;
  }
  std::set<std::string> lit() const { return model->output_model().identifying(); }

  // Once every answer is in, the unit shows lit and the let-go puts it out
  // on the line.
  void lit_then_put_out_at_the_let_go() {
    ASSERT_TRUE(idle());
    EXPECT_EQ(lit(), std::set<std::string>{kUnit});
    model->connect_model().disconnect();
    ASSERT_TRUE(idle());
    EXPECT_EQ((last("set_identify_lit").arguments<std::string, bool>()),
              (std::tuple<std::string, bool>{kUnit, false}))
        << "the let-go leaves the unit lit on the line";
  }
};

TEST_F(Identify, AWalkLightsEachChosenUnitInPatchOrderForItsHold) {
  // Patch order: kThird at 1, kUnit at 10, kOther at 20.
  TestAccess::set_snapshots(model->readings(), {{kUnit, snapshot_with(kUnit, config(10, 4))},
                                        {kOther, snapshot_with(kOther, config(20, 4))},
                                        {kThird, snapshot_with(kThird, config(1, 4))}});
  auto walk = walking();
  EXPECT_EQ(std::get<0>(last("identify_walk_start").arguments<std::vector<std::string>>()),
            (std::vector<std::string>{kThird, kUnit, kOther}));
  ASSERT_TRUE(idle()) << "the stepping does not keep the model busy";
  EXPECT_EQ(walk->count(), 3);
  EXPECT_TRUE(walk->running());

  const std::vector<std::string> order = {kThird, kUnit, kOther};
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i == 1) TestAccess::set_hold(*walk, 5s);  // read afresh before each wait
    answer_last("identify_walk_step", step(order[i], i + 1));
    EXPECT_EQ(model->output_model().identifying(), std::set<std::string>{order[i]});
    EXPECT_EQ(model->selected_uid(), order[i]);
    EXPECT_EQ(walk->current(), order[i]);
    EXPECT_EQ(walk->position(), static_cast<int>(i + 1));
    advance(walk->hold() - 1ms);
    EXPECT_EQ(count("identify_walk_step"), i + 1);
    advance(1ms);
    ASSERT_TRUE(asked("identify_walk_step", i + 2));
  }
  answer_last("identify_walk_step", step(std::nullopt, 0, 3, {failed(kOther, "no answer")}));
  EXPECT_TRUE(model->output_model().identifying().empty());
  EXPECT_FALSE(walk->running());
  EXPECT_EQ(walk->failed().size(), 1u);
  advance(1h);
  EXPECT_EQ(count("identify_walk_step"), 4u);
}

TEST_F(Identify, AStepAnsweredAfterTheStopChangesNothing) {
  auto walk = walking();
  answer_last("identify_walk_step", step(kUnit, 1));
  advance(3s);
  ASSERT_TRUE(asked("identify_walk_step", 2));
  model->output_model().stop_walk();  // with the second step in flight
  EXPECT_FALSE(walk->running());
  EXPECT_FALSE(walk->current());
  ASSERT_TRUE(asked("identify_walk_stop"));
  answer_last("identify_walk_step", step(kOther, 2));
  EXPECT_EQ(model->output_model().identifying(), std::set<std::string>{kUnit})
      << "the late step lit nothing here";
  EXPECT_EQ(model->selected_uid(), kUnit);
  answer_last("identify_walk_stop", std::vector<FailedFixture>{failed(kThird, "did not answer")});
  ASSERT_TRUE(idle());
  EXPECT_EQ(model->output_model().identifying(), std::set<std::string>{kThird})
      << "the walk's unit is out; one that did not answer may still be lit";
  EXPECT_EQ(walk->failed().size(), 1u);
  advance(1h);
  EXPECT_EQ(count("identify_walk_step"), 2u) << "no step after the stop";
}

// A disconnect or a quit with a step in flight: the walk's loop ends
// there, keeping neither itself nor the line alive for an answer that may
// never come.
class IdentifyStepUnanswered : public Identify, public ::testing::WithParamInterface<bool> {};

TEST_P(IdentifyStepUnanswered, TheWalkEndsWithTheLine) {
  const bool quit = GetParam();
  auto walk = walking();
  ASSERT_TRUE(walk && walk->task);
  const TaskHandle stepping = *walk->task;
  bool released = false;
  if (quit) {
    auto quitting = [](AppModel* model, bool* released) -> QCoro::Task<> {
      auto releasing = model->connect_model().release_line_for_quit();
      co_await releasing;
      *released = true;
    };
    quitting(model.get(), &released);
    ASSERT_TRUE(wait_until([&] { return released; }, 2s));
  } else {
    model->connect_model().disconnect();
  }
  settle();
  // Its loop holds the line: ended, it keeps it alive no longer.
  EXPECT_TRUE(stepping.done().isFinished()) << "the walk still waits on its step";
}

INSTANTIATE_TEST_SUITE_P(LetGo, IdentifyStepUnanswered, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Quit" : "Disconnect"; });

// The walk's stop asked as its line is let go, which the line never
// answers: nothing of the model waits on it, the let-go line no longer
// being the model's.
TEST_F(Identify, AWalksStopTheLetGoLineNeverAnswersLeavesTheModelIdle) {
  auto walk = walking();
  ASSERT_TRUE(walk);
  model->connect_model().disconnect();
  settle();
  EXPECT_TRUE(asked("identify_walk_stop"));
  EXPECT_FALSE(walk->running());
  EXPECT_FALSE(model->busy()) << "an action still waits on the stop";
}

// The quit puts out every unit still lit as the line's release answers,
// all in that turn: none waits for the answer of the one before, which may
// come late or never, so nothing is asked of the released line long after.
// A disconnect in the turn the release answers leaves the put-outs to the
// let-go, which asks each once.
class LitAtTheQuit : public Identify, public ::testing::WithParamInterface<bool> {};

TEST_P(LitAtTheQuit, EachUnitIsPutOutOnceAsTheReleaseAnswers) {
  const bool disconnected = GetParam();
  HeldBackgroundWork work;
  TestAccess::set_identifying(model->output_model(), {kUnit, kOther, kThird});
  // Kept by the quit too: a test that stops early leaves it waiting.
  auto released = std::make_shared<bool>(false);
  auto quitting = [](AppModel* model, std::shared_ptr<bool> released) -> QCoro::Task<> {
    auto releasing = model->connect_model().release_line_for_quit();
    co_await releasing;
    *released = true;
  };
  quitting(model.get(), released);
  settle();
  EXPECT_EQ(count("set_identify_lit"), 0u) << "put out before the line was released";
  ASSERT_GE(work.run(), 1u) << "the release waits to be run";
  if (disconnected) model->connect_model().disconnect();
  settle();
  for (const char* uid : {kUnit, kOther, kThird})
    ASSERT_TRUE(find_switch(uid, false)) << uid << " waits for the put-out before it";
  EXPECT_EQ(count("set_identify_lit"), 3u) << "each unit is put out once";

  // Two answer; the first is late.
  find_switch(kOther, false)->pending<void>().complete();
  find_switch(kThird, false)->pending<void>().complete();
  settle();
  EXPECT_EQ(*released, disconnected) << "the quit waits for every put-out of its line";
  find_switch(kUnit, false)->pending<void>().complete();
  settle();
  EXPECT_TRUE(*released);
  EXPECT_TRUE(lit().empty());
  advance(1h);
  work.run();
  settle();
  EXPECT_EQ(count("set_identify_lit"), 3u) << "asked of the line after its release";
}

INSTANTIATE_TEST_SUITE_P(Quit, LitAtTheQuit, ::testing::Values(false, true),
                         [](const auto& info) {
                           return info.param ? "DisconnectedAsTheReleaseAnswers" : "Released";
                         });

// A switch-on asked just before the quit, its answer coming in every place
// against the quit's steps: before the quit, after it began and before the
// release runs, in the turn the release answers, after the put-outs were
// asked, or never; lighting the unit or failing. The quit puts the unit out
// behind the release whatever came: the last switch asked of it, and the
// last answered, is the off, and the model shows it out. A switch asked once
// the quit began asks the line nothing.
enum class SwitchAnswer { BeforeTheQuit, BeforeTheReleaseRuns, InTheReleasesTurn, AfterThePutOuts, Never };

struct SwitchAtTheQuit {
  SwitchAnswer answer;
  bool fails;
};

std::vector<SwitchAtTheQuit> every_switch_at_the_quit() {
  std::vector<SwitchAtTheQuit> cases;
  for (SwitchAnswer answer : {SwitchAnswer::BeforeTheQuit, SwitchAnswer::BeforeTheReleaseRuns,
                              SwitchAnswer::InTheReleasesTurn, SwitchAnswer::AfterThePutOuts,
                              SwitchAnswer::Never})
    for (bool fails : {false, true})
      // A switch that failed before the quit says nothing of the light
      // (TheLastSwitchAskedIsTheLight and its neighbours hold that), and one
      // never answered neither lights nor fails.
      if ((answer != SwitchAnswer::Never && answer != SwitchAnswer::BeforeTheQuit) || !fails)
        cases.push_back({answer, fails});
  return cases;
}

class SwitchOnAtTheQuit : public Identify, public ::testing::WithParamInterface<SwitchAtTheQuit> {};

TEST_P(SwitchOnAtTheQuit, TheUnitIsPutOutBehindTheRelease) {
  const SwitchAtTheQuit order = GetParam();
  HeldBackgroundWork work;
  model->output_model().toggle_identify(std::string(kUnit));
  ASSERT_TRUE(asked("set_identify_lit"));
  testing::FakeLineClient::Asked lighting = last("set_identify_lit");
  std::vector<std::string> answered;  // the unit's switches, in the order the line answered them
  auto answer_the_switch = [&] {
    if (order.fails)
      lighting.fail(client::ClientError("no answer"));
    else
      lighting.pending<void>().complete();
    answered.push_back("on");
  };
  if (order.answer == SwitchAnswer::BeforeTheQuit) {
    answer_the_switch();
    settle();
  }

  auto released = std::make_shared<bool>(false);
  auto quitting = [](AppModel* model, std::shared_ptr<bool> released) -> QCoro::Task<> {
    auto releasing = model->connect_model().release_line_for_quit();
    co_await releasing;
    *released = true;
  };
  quitting(model.get(), released);
  settle();
  model->output_model().toggle_identify(std::string(kOther));
  settle();
  EXPECT_EQ(count("set_identify_lit"), 1u) << "a switch asked once the quit began reached the line";
  if (order.answer == SwitchAnswer::BeforeTheReleaseRuns) {
    answer_the_switch();
    settle();
  }
  EXPECT_EQ(count("set_identify_lit"), 1u) << "put out before the line was released";
  ASSERT_GE(work.run(), 1u) << "the release waits to be run";
  if (order.answer == SwitchAnswer::InTheReleasesTurn) answer_the_switch();
  settle();
  if (order.answer == SwitchAnswer::AfterThePutOuts) {
    answer_the_switch();
    settle();
  }

  const bool shown_lit = order.answer == SwitchAnswer::BeforeTheQuit && !order.fails;
  testing::FakeLineClient::Asked* off = find_switch(kUnit, false);
  ASSERT_TRUE(off) << "the quit left the unit lit" << (shown_lit ? " as shown" : " as asked");
  const std::vector<std::string> calls = line->calls.list();
  const auto put_out = std::find(calls.rbegin(), calls.rend(), "set_identify_lit").base();
  EXPECT_LT(line->calls.index_of("release_line"), static_cast<std::size_t>(put_out - calls.begin()))
      << "the put-out went before the release";
  EXPECT_EQ(count("set_identify_lit"), 2u) << "the unit is put out once";
  off->pending<void>().complete();
  answered.push_back("off");
  settle();
  EXPECT_TRUE(*released) << "the quit waits for the put-out";
  EXPECT_TRUE(lit().empty()) << "the model shows a unit lit after the quit";
  EXPECT_EQ(std::get<1>(line->last("set_identify_lit")->arguments<std::string, bool>()), false)
      << "the last switch asked lights the unit";
  EXPECT_EQ(answered.back(), "off") << "the last switch answered lights the unit";
}

std::string switch_case_name(const ::testing::TestParamInfo<SwitchAtTheQuit>& info) {
  static const char* const kNames[] = {"BeforeTheQuit", "BeforeTheReleaseRuns", "InTheReleasesTurn",
                                       "AfterThePutOuts", "Never"};
  return std::string(kNames[static_cast<int>(info.param.answer)]) +
         (info.param.fails ? "Failing" : "Lighting");
}

INSTANTIATE_TEST_SUITE_P(Quit, SwitchOnAtTheQuit, ::testing::ValuesIn(every_switch_at_the_quit()),
                         switch_case_name);

TEST_F(Identify, AFailedStepStopsTheWalkOnTheLine) {
  auto walk = walking();
  answer_last("identify_walk_step", step(kUnit, 1));
  advance(3s);
  ASSERT_TRUE(asked("identify_walk_step", 2));
  fail_last("identify_walk_step", "the line did not answer");
  EXPECT_FALSE(walk->running());
  EXPECT_EQ(model->error_message(), "the line did not answer");
  // The engine's walk still runs with kUnit lit: it is stopped there.
  ASSERT_TRUE(asked("identify_walk_stop"));
  answer_last("identify_walk_stop", std::vector<FailedFixture>{});
  ASSERT_TRUE(idle());
  EXPECT_TRUE(model->output_model().identifying().empty());
  advance(1h);
  EXPECT_EQ(count("identify_walk_step"), 2u);
}

TEST_F(Identify, TogglingDuringAWalkStopsTheWalkFirst) {
  auto walk = walking();
  answer_last("identify_walk_step", step(kUnit, 1));
  model->output_model().toggle_identify(std::string(kOther));
  EXPECT_FALSE(walk->running());
  ASSERT_TRUE(asked("set_identify_lit"));
  EXPECT_LT(line->calls.index_of("identify_walk_stop"), line->calls.index_of("set_identify_lit"));
  EXPECT_EQ((last("set_identify_lit").arguments<std::string, bool>()),
            (std::tuple<std::string, bool>{kOther, true}));
  finish_last("set_identify_lit");
  ASSERT_TRUE(wait_until([&] { return model->output_model().identifying().contains(kOther); }, 2s));
}

TEST_F(Identify, AFailedToggleGoesToTheCallerOrTheBanner) {
  std::optional<std::string> told;
  model->output_model().toggle_identify(std::nullopt,
                                        [&](const ClientError& e) { told = e.message(); });
  ASSERT_TRUE(asked("set_identify_lit"));
  fail_last("set_identify_lit", "no answer");
  ASSERT_TRUE(idle());
  EXPECT_EQ(told, "no answer");
  EXPECT_FALSE(model->error_message());
  EXPECT_TRUE(model->output_model().identifying().empty());

  TestAccess::set_identifying(model->output_model(), {kUnit});
  model->output_model().toggle_identify(std::nullopt);
  ASSERT_TRUE(asked("set_identify_lit", 2));
  EXPECT_FALSE(std::get<1>(last("set_identify_lit").arguments<std::string, bool>()));
  fail_last("set_identify_lit", "no answer");
  ASSERT_TRUE(idle());
  EXPECT_EQ(model->error_message(), "no answer");
  EXPECT_EQ(model->output_model().identifying(), std::set<std::string>{kUnit});
}

TEST_F(Identify, AUnitBeingLitAsTheLineGoesIsPutOutBehindIt) {
  model->output_model().toggle_identify(std::string(kOther));
  ASSERT_TRUE(asked("set_identify_lit"));
  testing::FakeLineClient::Asked lighting = last("set_identify_lit");
  model->connect_model().disconnect();
  // The line lights it after all: the switch-off queued behind it puts it out.
  lighting.pending<void>().complete();
  ASSERT_TRUE(idle());
  EXPECT_EQ(count("set_identify_lit"), 2u);
  EXPECT_EQ((last("set_identify_lit").arguments<std::string, bool>()),
            (std::tuple<std::string, bool>{kOther, false}))
      << "the unit would stay lit on a line let go";
}

// A unit switched on, off and on again, the first answered: the line runs
// the switches in the order they were asked, so the last one it ran is the
// unit's light, whichever of the last two answers first.
class SwitchedOnOffOn : public Identify, public ::testing::WithParamInterface<bool> {};

TEST_P(SwitchedOnOffOn, TheLastSwitchAskedIsTheLight) {
  const bool off_answered_last = GetParam();
  model->output_model().toggle_identify(std::string(kUnit));
  answer_switch(kUnit, true);
  model->output_model().toggle_identify(std::string(kUnit));
  model->output_model().toggle_identify(std::string(kUnit));
  ASSERT_TRUE(asked("set_identify_lit", 3));
  ASSERT_TRUE(find_switch(kUnit, false));
  testing::FakeLineClient::Asked off = *find_switch(kUnit, false);
  testing::FakeLineClient::Asked on = last("set_identify_lit");
  ASSERT_EQ((on.arguments<std::string, bool>()), (std::tuple<std::string, bool>{kUnit, true}));
  auto answer = [](testing::FakeLineClient::Asked& call) {
    call.pending<void>().complete();
    settle();
  };
  if (!off_answered_last) answer(off);
  answer(on);
  if (off_answered_last) answer(off);
  lit_then_put_out_at_the_let_go();
}

INSTANTIATE_TEST_SUITE_P(Answers, SwitchedOnOffOn, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OffLast" : "InOrder"; });

// The unit a walk lit switched off and on again, which stops the walk
// first: the line runs the walk's stop before both switches, so the unit
// is lit whichever answer comes last, and the let-go puts it out.
class WalkStoppedBySwitches : public Identify, public ::testing::WithParamInterface<const char*> {};

TEST_P(WalkStoppedBySwitches, TheSwitchOnAfterTheStopIsTheLight) {
  const std::string order = GetParam();  // the answers, first to last
  auto walk = walking();
  answer_last("identify_walk_step", step(kUnit, 1));
  ASSERT_EQ(lit(), std::set<std::string>{kUnit});
  model->output_model().toggle_identify(std::string(kUnit));  // stops the walk, puts it out
  model->output_model().toggle_identify(std::string(kUnit));
  ASSERT_TRUE(asked("identify_walk_stop"));
  ASSERT_TRUE(find_switch(kUnit, false));
  ASSERT_TRUE(find_switch(kUnit, true));
  testing::FakeLineClient::Asked stop = last("identify_walk_stop");
  testing::FakeLineClient::Asked off = *find_switch(kUnit, false);
  testing::FakeLineClient::Asked on = *find_switch(kUnit, true);
  for (const char answer : order) {
    if (answer == 's') stop.pending<std::vector<FailedFixture>>().complete({});
    if (answer == '0') off.pending<void>().complete();
    if (answer == '1') on.pending<void>().complete();
    settle();
  }
  lit_then_put_out_at_the_let_go();
}

// s: the walk's stop, 0: the switch off, 1: the switch on.
INSTANTIATE_TEST_SUITE_P(Answers, WalkStoppedBySwitches,
                         ::testing::Values("s01", "s10", "0s1", "01s", "1s0", "10s"),
                         [](const auto& info) { return std::string(info.param); });

// A unit switched on while a discovery puts the line's units out: the line
// runs the switches in the order they were asked, however their answers
// come, and the discovery's lit set (told once it has switched every unit)
// must not forget a unit the technician's switch lit after the discovery's.
struct DiscoveryCase {
  const char* name;
  bool switched_first;  // the technician's switch asked before the discovery's
  bool answered_first;  // the technician's switch answered before the discovery's
  bool lit;             // the unit lit once the discovery is over
};

class IdentifyDuringDiscovery : public Identify,
                                public ::testing::WithParamInterface<DiscoveryCase> {};

TEST_P(IdentifyDuringDiscovery, TheSwitchTheLineRanLastDecides) {
  const DiscoveryCase& c = GetParam();
  // Two units found; the selected one is switched first, and is read already.
  discovering();

  if (c.switched_first) model->output_model().toggle_identify(std::string(kUnit));
  model->reading_model().rediscover();
  if (!c.switched_first) {
    ASSERT_TRUE(wait_until([&] { return find_switch(kUnit, false) != nullptr; }, 2s));
    model->output_model().toggle_identify(std::string(kUnit));
  }
  ASSERT_TRUE(wait_until([&] { return find_switch(kUnit, true) != nullptr; }, 2s));
  if (c.answered_first) answer_switch(kUnit, true);
  answer_switch(kUnit, false);
  if (!c.answered_first) answer_switch(kUnit, true);
  answer_switch(kOther, false);
  ASSERT_TRUE(idle());
  EXPECT_EQ(model->output_model().identifying().contains(kUnit), c.lit);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, IdentifyDuringDiscovery,
    ::testing::Values(DiscoveryCase{"OnAfterThePutOutAnsweredInOrder", false, false, true},
                      DiscoveryCase{"OnAfterThePutOutAnsweredFirst", false, true, true},
                      DiscoveryCase{"OnBeforeThePutOut", true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A put-out the line failed, the unit's light then read lit, and the
// technician's switch putting it out after the read: the discovery's lit
// set, told once it has switched every unit, does not light it again.
TEST_F(Identify, ASwitchOffAfterTheDiscoveryReadTheLightIsTheLastWord) {
  discovering();
  line->answer("identify_lit", true);
  TestAccess::set_identifying(model->output_model(), {kUnit});
  model->reading_model().rediscover();
  ASSERT_TRUE(wait_until([&] { return find_switch(kUnit, false) != nullptr; }, 2s));
  find_switch(kUnit, false)->fail(client::ClientError("the unit did not answer"));
  settle();
  ASSERT_TRUE(asked("identify_lit"));
  ASSERT_TRUE(wait_until([&] { return find_switch(kOther, false) != nullptr; }, 2s));
  model->output_model().toggle_identify(std::string(kUnit));
  ASSERT_EQ(count("set_identify_lit"), 3u) << "the technician's switch puts kUnit out";
  line->asked.back().pending<void>().complete();
  settle();
  EXPECT_TRUE(lit().empty());
  answer_switch(kOther, false);
  ASSERT_TRUE(idle());
  EXPECT_TRUE(lit().empty()) << "the line ran the switch off after the discovery read kUnit lit";
}

// The same of a walk's stop: the discovery's put-out of the walk's unit
// failed, its light read lit, and the stop the technician asked while the
// discovery read that unit puts it out, answered in the order asked; the
// discovery's lit set, told once it has switched every unit, does not
// light it again.
TEST_F(Identify, AWalksStopAfterTheDiscoveryReadTheLightIsTheLastWord) {
  discovering();
  TestAccess::set_snapshots(model->readings(), {});  // kUnit is read by the discovery
  TestAccess::set_selected_uid(*model, std::string(kUnit));
  line->answer("identify_lit", true);
  walking();
  answer_last("identify_walk_step", step(kUnit, 1));
  ASSERT_EQ(lit(), std::set<std::string>{kUnit});
  model->reading_model().rediscover();
  ASSERT_TRUE(wait_until([&] { return find_switch(kUnit, false) != nullptr; }, 2s));
  find_switch(kUnit, false)->fail(client::ClientError("the unit did not answer"));
  settle();
  ASSERT_TRUE(asked("identify_lit"));
  ASSERT_TRUE(wait_until([&] { return !line->snapshots_asked.empty(); }, 2s));
  model->output_model().stop_walk();
  ASSERT_TRUE(asked("identify_walk_stop"));
  answer_reread(snapshot_with(kUnit, config(1, 2)));
  ASSERT_TRUE(wait_until([&] { return find_switch(kOther, false) != nullptr; }, 2s));
  answer_last("identify_walk_stop", std::vector<FailedFixture>{});
  EXPECT_TRUE(lit().empty()) << "the stop put kUnit out";
  answer_switch(kOther, false);
  ASSERT_TRUE(idle());
  EXPECT_TRUE(lit().empty()) << "the line ran the walk's stop after the discovery read kUnit lit";
}

// The engine's walk puts out, at each step, the unit its step before lit
// and that one alone: units lit by hand stay lit through a walk, but one
// the walk lit too goes out as the walk moves on.
TEST_F(Identify, AWalksStepPutsOutOnlyTheUnitTheStepBeforeLit) {
  TestAccess::set_identifying(model->output_model(), {kOther, kThird});  // lit by hand
  auto walk = walking();
  answer_last("identify_walk_step", step(kUnit, 1));
  EXPECT_EQ(lit(), (std::set<std::string>{kUnit, kOther, kThird}));
  advance(3s);
  ASSERT_TRUE(asked("identify_walk_step", 2));
  answer_last("identify_walk_step", step(kOther, 2));
  EXPECT_EQ(lit(), (std::set<std::string>{kOther, kThird}));
  advance(3s);
  ASSERT_TRUE(asked("identify_walk_step", 3));
  answer_last("identify_walk_step", step(std::nullopt, 0));
  EXPECT_EQ(lit(), std::set<std::string>{kThird}) << "only kThird, lit by hand, the walk never lit";
  EXPECT_FALSE(walk->running());
}

// A walk replaced by the next one: the first one's stop puts its unit out
// on the line, and the lit set shows it out.
TEST_F(Identify, AWalkReplacedByTheNextShowsItsUnitOut) {
  walking();
  answer_last("identify_walk_step", step(kUnit, 1));
  EXPECT_EQ(lit(), std::set<std::string>{kUnit});
  model->output_model().identify_each(3s);
  ASSERT_TRUE(asked("identify_walk_stop"));
  answer_last("identify_walk_stop", std::vector<FailedFixture>{});
  EXPECT_TRUE(lit().empty()) << "the line put kUnit out";
}

// A discovery puts out each unit it found: the lit set shows each out as
// the line answers, not only once the discovery asked every unit.
TEST_F(Identify, ADiscoveryShowsEachUnitOutAsTheLinePutsItOut) {
  discovering();
  TestAccess::set_identifying(model->output_model(), {kUnit, kOther});
  model->reading_model().rediscover();
  answer_switch(kUnit, false);
  EXPECT_EQ(lit(), std::set<std::string>{kOther}) << "the line put kUnit out";
  answer_switch(kOther, false);
  ASSERT_TRUE(idle());
  EXPECT_TRUE(lit().empty());
}

// A walk's step the line ran after the discovery put its unit out lit it
// again: it stays lit whatever the discovery then found.
TEST_F(Identify, AUnitAWalkLitAfterADiscoveryPutItOutStaysLit) {
  discovering();
  auto walk = walking();
  answer_last("identify_walk_step", step(kThird, 1));
  model->reading_model().rediscover();
  ASSERT_TRUE(wait_until([&] { return find_switch(kUnit, false) != nullptr; }, 2s));
  advance(3s);  // the next step, asked after the put-out
  ASSERT_TRUE(asked("identify_walk_step", 2));
  answer_switch(kUnit, false);
  answer_last("identify_walk_step", step(kUnit, 2));
  answer_switch(kOther, false);
  ASSERT_TRUE(idle());
  EXPECT_EQ(lit(), std::set<std::string>{kUnit}) << "the walk's unit is lit on the line";
  EXPECT_TRUE(walk->running());
}

// A put-out the line failed, its light then read out or not read at all,
// and the walk's next step lighting the unit after both: it is lit on the
// line, whatever the discovery then found.
class WalkLitAfterAFailedPutOut : public Identify, public ::testing::WithParamInterface<bool> {};

TEST_P(WalkLitAfterAFailedPutOut, TheUnitStaysLit) {
  const bool light_reads = GetParam();
  discovering();
  if (light_reads)
    line->answer("identify_lit", false);
  else
    line->refuse("identify_lit", client::ClientError("no answer"));
  auto walk = walking();
  answer_last("identify_walk_step", step(kThird, 1));
  model->reading_model().rediscover();
  ASSERT_TRUE(wait_until([&] { return find_switch(kUnit, false) != nullptr; }, 2s));
  find_switch(kUnit, false)->fail(client::ClientError("the unit did not answer"));
  settle();
  ASSERT_TRUE(asked("identify_lit"));
  advance(3s);
  ASSERT_TRUE(asked("identify_walk_step", 2));
  answer_last("identify_walk_step", step(kUnit, 2));
  answer_switch(kOther, false);
  ASSERT_TRUE(idle());
  EXPECT_EQ(lit(), std::set<std::string>{kUnit}) << "the walk's unit is lit on the line";
  EXPECT_TRUE(walk->running());
}

INSTANTIATE_TEST_SUITE_P(Light, WalkLitAfterAFailedPutOut, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ReadOut" : "NotRead"; });

// The same unit, lit by the walk after the discovery put it out, and then
// put out by the walk's stop (pressed, or asked after a step failed) while
// the discovery still goes on: the discovery's lit set does not light it again.
class WalkStoppedDuringDiscovery : public Identify, public ::testing::WithParamInterface<bool> {};

TEST_P(WalkStoppedDuringDiscovery, TheUnitItsStopPutOutStaysOut) {
  const bool step_fails = GetParam();
  discovering();
  auto walk = walking();
  answer_last("identify_walk_step", step(kThird, 1));
  model->reading_model().rediscover();
  ASSERT_TRUE(wait_until([&] { return find_switch(kUnit, false) != nullptr; }, 2s));
  advance(3s);
  ASSERT_TRUE(asked("identify_walk_step", 2));
  answer_switch(kUnit, false);
  answer_last("identify_walk_step", step(kUnit, 2));
  ASSERT_EQ(lit(), std::set<std::string>{kUnit});
  advance(3s);
  ASSERT_TRUE(asked("identify_walk_step", 3));
  if (step_fails)
    fail_last("identify_walk_step", "the line did not answer");
  else
    model->output_model().stop_walk();
  ASSERT_TRUE(asked("identify_walk_stop"));
  answer_last("identify_walk_stop", std::vector<FailedFixture>{});
  EXPECT_TRUE(lit().empty()) << "the stop put kUnit out";
  answer_switch(kOther, false);
  ASSERT_TRUE(idle());
  EXPECT_TRUE(lit().empty()) << "the discovery's lit set showed the walk's unit lit again";
  EXPECT_FALSE(walk->running());
}

INSTANTIATE_TEST_SUITE_P(Stop, WalkStoppedDuringDiscovery, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AfterAFailedStep" : "Pressed"; });

TEST_F(Identify, NoChosenUnitStartsNoWalkAndAFailedStartEndsIt) {
  line->left_alone = {kUnit, kOther, kThird};
  TestAccess::set_left_alone(model->readings(), {kUnit, kOther, kThird});
  model->output_model().identify_each(3s);
  EXPECT_FALSE(model->output_model().walk());
  EXPECT_FALSE(model->busy());

  TestAccess::set_left_alone(model->readings(), {});
  model->output_model().identify_each(3s);
  ASSERT_TRUE(asked("identify_walk_start"));
  fail_last("identify_walk_start", "the line is busy");
  ASSERT_TRUE(idle());
  EXPECT_FALSE(model->output_model().walk()->running());
  EXPECT_FALSE(model->output_model().walk()->task);
  EXPECT_EQ(model->error_message(), "the line is busy");
}

TEST_F(Identify, LightingTheUnlabelledReportsWhatItLitOrThatNothingWas) {
  TestAccess::set_left_alone(model->readings(), {kThird});
  model->output_model().identify_unlabelled();
  ASSERT_TRUE(asked("identify_unlabelled"));
  EXPECT_EQ(std::get<0>(last("identify_unlabelled").arguments<std::vector<std::string>>()),
            (std::vector<std::string>{kUnit, kOther}));
  tasks::identify::UnlabelledReport none;
  none.failed = {failed(kOther, "7FF0:00000003 did not answer.")};
  answer_last("identify_unlabelled", none);
  ASSERT_TRUE(idle());
  EXPECT_EQ(model->error_message(),
            "Every fixture on the line has a label; nothing was lit.\n7FF0:00000003 did not answer.");
  EXPECT_TRUE(model->output_model().unlabelled_lit().empty());

  model->dismiss_error();
  model->output_model().identify_unlabelled();
  ASSERT_TRUE(asked("identify_unlabelled", 2));
  tasks::identify::UnlabelledReport some;
  some.lit = {uid_of(kOther)};
  answer_last("identify_unlabelled", some);
  ASSERT_TRUE(idle());
  EXPECT_FALSE(model->error_message());
  EXPECT_EQ(model->output_model().unlabelled_lit(), std::set<std::string>{kOther});
  EXPECT_EQ(model->output_model().identifying(), std::set<std::string>{kOther});
}

TEST_F(Identify, ASnapshotOrTheUnitsQuirkDecidesWhetherItIsLit) {
  struct Case {
    std::optional<bool> reported;
    std::optional<bool> quirk_actual;
    bool before;
    bool after;
  };
  for (const Case& c : std::vector<Case>{{std::nullopt, std::nullopt, true, true},
                                         {std::nullopt, std::nullopt, false, false},
                                         {true, std::nullopt, false, true},
                                         {false, std::nullopt, true, false},
                                         {true, false, true, false},
                                         {false, true, false, true},
                                         {std::nullopt, true, false, true}}) {
    TestAccess::set_identifying(model->output_model(), c.before ? std::set<std::string>{kUnit}
                                                   : std::set<std::string>{});
    knowledge::quirks::QuirkReport quirks;
    if (c.quirk_actual)
      quirks.identify = knowledge::quirks::IdentifyQuirk{!*c.quirk_actual, *c.quirk_actual, {}};
    TestAccess::set_quirks(model->knowledge_model(), {{kUnit, quirks}});
    auto taken = std::const_pointer_cast<findings::snapshot::DiagnosticSnapshot>(
        snapshot_with(kUnit, config(1, 1)));
    taken->extras.identifying = c.reported;
    model->output_model().note_identify(*taken);
    EXPECT_EQ(model->output_model().identifying().contains(kUnit), c.after)
        << "reported " << c.reported.value_or(-1) << " quirk " << c.quirk_actual.value_or(-1);
  }
}

}  // namespace identify_test
}  // namespace veltrix::appmodel::output_test
