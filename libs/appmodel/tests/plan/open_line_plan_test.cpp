// Opening a line plan: when it may open, reading its units, the put-back
// plan, results that arrive too late, re-reading and checking.

#include <gtest/gtest.h>

#include "plan/plan_fixture.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::plan_test {
namespace open_line_plan_test {

// Takes a line plan from its opening to the point where it can be edited or confirmed, on a fake
// line whose reads the tests answer by hand. Opening leaves the model busy in the Reading phase;
// the answer to "plan_line" brings the units, has the plan checked and frees the model. Because
// answers can be held back, a read can also fail, come after its plan has gone, or come when
// another plan has taken its place. State that would otherwise need other parts of the model to
// run is put in through TestAccess.
constexpr const char* kA = "7FF0:00000001";
constexpr const char* kB = "7FF0:00000002";
constexpr const char* kC = "7FF0:00000003";

class OpenLinePlan : public PlanFixture {
 protected:
  // Gives the model rows that have a UID and nothing read, from which an opening picks its units.
  // Tests that use opened() do without this, as it lists its own units.
  void list(const std::vector<std::string>& uids) {
    std::vector<Fixture> rows;
    for (const auto& uid : uids) rows.push_back(Fixture{uid, {}, {}});
    TestAccess::set_fixtures(*model, rows);
  }
};

TEST_F(OpenLinePlan, APlanOpensOnlyWhenNothingElseHoldsTheLine) {
  struct Case {
    const char* what;
    std::function<void(AppModel&)> set;
    bool can;
  };
  // The two flags are set apart because they can differ: with both false the monitor no longer
  // runs but has not been ended, and it still keeps a plan from opening. Being ended is what frees
  // the line.
  auto monitor = [](bool ended, bool running) {
    auto record = std::make_shared<MonitorState>(kA, nullptr, std::chrono::seconds(2));
    TestAccess::set_ended(*record, ended);
    TestAccess::set_running(*record, running);
    return record;
  };
  // Each setter adds one condition to a line that can be planned, as the first case proves, so a
  // false result comes from that condition alone.
  const std::vector<Case> cases = {
      {"nothing", [](AppModel&) {}, true},
      {"busy", [](AppModel& m) { TestAccess::set_busy(m, true); }, false},
      {"levels held",
       [](AppModel& m) { TestAccess::set_dmx_hold(m.output_model(), tasks::output::HoldReport{}); },
       false},
      {"channel walk", [](AppModel& m) { TestAccess::set_channel_walk(m.output_model(), ChannelWalkState{}); },
       false},
      {"mode sweep", [](AppModel& m) { TestAccess::set_sweep(m.output_model(), SweepState{}); }, false},
      {"monitor running", [&](AppModel& m) { TestAccess::set_monitor(m.monitor_model(), monitor(false, true)); },
       false},
      {"monitor failed, not stopped",
       [&](AppModel& m) { TestAccess::set_monitor(m.monitor_model(), monitor(false, false)); }, false},
      {"monitor ended", [&](AppModel& m) { TestAccess::set_monitor(m.monitor_model(), monitor(true, false)); },
       true},
      {"line monitor ended",
       [](AppModel& m) {
         auto record =
             std::make_shared<LineMonitorState>(session::LineStart{}, std::chrono::seconds(2),
                                                false, std::chrono::system_clock::time_point{});
         TestAccess::set_ended(*record, true);
         TestAccess::set_line_monitor(m.monitor_model(), record);
       },
       true},
      {"every unit left alone",
       [](AppModel& m) {
         // Both listed units are left alone, so no unit remains for a plan to read.
         TestAccess::set_left_alone(m.readings(), {kA, kB});
       },
       false},
      {"a plan is open", [](AppModel& m) { TestAccess::set_line_plan(m.plan_model(), LinePlanState{}); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new model for each case keeps what one setter put in from reaching the next. The client
    // and the two units go in first, so that a setter can still change them.
    AppModel fresh(env.services());
    TestAccess::set_client(fresh, line);
    TestAccess::set_fixtures(fresh, {Fixture{kA, {}, {}}, Fixture{kB, {}, {}}});
    c.set(fresh);
    EXPECT_EQ(fresh.plan_model().can_plan_line(std::nullopt), c.can);
  }
}

TEST_F(OpenLinePlan, TheChosenUnitsAreReadInLineOrderAndChecked) {
  list({kA, kB, kC});
  // B is kept out of the request but still counted: the plan asks for A and C and reports 1 left
  // alone.
  TestAccess::set_left_alone(model->readings(), {kB});
  model->plan_model().show_line_plan(std::nullopt);
  ASSERT_TRUE(model->plan_model().line_plan());
  EXPECT_EQ(model->plan_model().line_plan()->phase, Phase::Reading);
  EXPECT_EQ(model->plan_model().line_plan()->left_alone, 1);
  // Counts the calls for the window to come forward: 1 on opening, 2 when the same plan is shown
  // again, and still 2 after 5 is asked for, since the open plan is not for that line.
  EXPECT_EQ(model->plan_model().line_plan_window_request(), 1);
  EXPECT_TRUE(model->busy());
  EXPECT_EQ(std::get<0>(last("plan_line").arguments<std::vector<std::string>>()),
            (std::vector<std::string>{kA, kC}));
  EXPECT_TRUE(model->plan_model().can_show_line_plan(std::nullopt))
      << "its own plan, even while busy";
  EXPECT_FALSE(model->plan_model().can_show_line_plan(2));

  // The answer has C before A on purpose, the reverse of the request, so the order of the units
  // shows which of the two the plan follows.
  answer_last("plan_line", std::vector<LineUnit>{unit(kC, 30), unit(kA, 1)});
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  const LinePlanState& plan = *model->plan_model().line_plan();
  EXPECT_EQ(plan.phase, Phase::Editing);
  ASSERT_EQ(plan.units.size(), 2u);
  EXPECT_EQ(plan.units[0].uid.to_string(), kA) << "in the order asked";
  EXPECT_TRUE(plan.checked);
  EXPECT_EQ(plan.id(), "plan-0");

  model->plan_model().show_line_plan(std::nullopt);
  EXPECT_EQ(model->plan_model().line_plan_window_request(), 2)
      << "the open plan's window comes forward";
  model->plan_model().show_line_plan(5);
  EXPECT_EQ(model->plan_model().line_plan_window_request(), 2);
}

TEST_F(OpenLinePlan, AFailedReadClosesThePlanAndALateOneIsDropped) {
  list({kA});
  model->plan_model().open_line_plan(std::nullopt);
  // With no units read there is nothing to edit, so the plan goes away and the failure's text
  // moves to the model's own error message.
  last("plan_line").fail(client::ClientError("no reply from the line"));
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  EXPECT_FALSE(model->plan_model().line_plan());
  EXPECT_EQ(model->error_message(), "no reply from the line");

  model->plan_model().open_line_plan(std::nullopt);
  TestAccess::set_line_plan(model->plan_model(), std::nullopt);  // the window closed while reading
  answer_last("plan_line", std::vector<LineUnit>{unit(kA, 1)});
  // The model has to become free even though the plan that asked is gone, and the late units must
  // not bring that plan back.
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  EXPECT_FALSE(model->plan_model().line_plan());
}

TEST_F(OpenLinePlan, AnEarlierOpeningsLateReadNeverReachesThePlanOpenedAgain) {
  opened({unit(kA, 1), unit(kB, 13)});
  bool reread = false;
  // The lambda has a name because a coroutine reaches its captures through the closure object,
  // which must live until the coroutine ends. The test also has to wait for the flag before it
  // returns, as the coroutine writes to a local variable.
  auto again = [&]() -> QCoro::Task<> {
    auto reading = model->plan_model().reread_line_plan();
    co_await reading;
    reread = true;
  };
  again();
  ASSERT_EQ(count("plan_line"), 2u);
  // Kept in a variable of its own, since last("plan_line") gives the newer request once the plan
  // has been opened again.
  testing::FakeLineClient::Asked first_opening = last("plan_line");

  // Closed and opened again for the same line while the reread is on its way.
  TestAccess::set_line_plan(model->plan_model(), std::nullopt);
  model->plan_model().open_line_plan(std::nullopt);
  ASSERT_EQ(count("plan_line"), 3u);
  testing::FakeLineClient::Asked second_opening = last("plan_line");

  // The older read is answered first and with C, a unit the second opening did not ask for, so any
  // trace of it in the new plan would stand out.
  first_opening.pending<std::vector<LineUnit>>().complete({unit(kC, 5)});
  // Waits for the reread's own flag and not for the model to be free, because the second opening's
  // read is still unanswered.
  ASSERT_TRUE(wait_until([&] { return reread; }));
  ASSERT_TRUE(model->plan_model().line_plan());
  EXPECT_EQ(model->plan_model().line_plan()->phase, Phase::Reading);
  EXPECT_TRUE(model->plan_model().line_plan()->units.empty())
      << "the first opening's read shows in the second";

  second_opening.pending<std::vector<LineUnit>>().complete({unit(kA, 1), unit(kB, 13)});
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  const LinePlanState& plan = *model->plan_model().line_plan();
  EXPECT_EQ(plan.phase, Phase::Editing);
  ASSERT_EQ(plan.units.size(), 2u);
  EXPECT_EQ(plan.units[0].uid.to_string(), kA);
  EXPECT_EQ(plan.units[1].uid.to_string(), kB);
}

TEST_F(OpenLinePlan, APutBackPlanOpensUnderReviewWithItsRowsEntered) {
  tasks::edit::plan::Plan back;
  back.put_back = true;
  // Each row carries one value, an address for A and a mode for B, and the absent one must leave
  // no entry in the plan's maps. unit() is called for its parsed UID; its address of 0 is not
  // used.
  back.rows.push_back({unit(kA, 0).uid, 40, std::nullopt});
  back.rows.push_back({unit(kB, 0).uid, std::nullopt, 2});
  const LinePlanState& plan = opened({unit(kA, 1), unit(kB, 13)}, back);
  // A put-back plan goes from Reading straight to Confirming, since its rows are already entered
  // and nothing has to be typed.
  EXPECT_EQ(plan.phase, Phase::Confirming);
  EXPECT_TRUE(plan.putting_back);
  EXPECT_EQ(plan.addresses, (std::map<std::string, std::string>{{kA, "40"}}));
  EXPECT_EQ(plan.modes, (std::map<std::string, std::int64_t>{{kB, 2}}));
  ASSERT_TRUE(plan.checked);
  EXPECT_TRUE(plan.checked->put_back);
}

TEST_F(OpenLinePlan, ARereadKeepsTheRowsAndTheEditsAndAFailedCheckKeepsTheLastGoodOne) {
  opened({unit(kA, 1), unit(kB, 13)});
  // Planned addresses are held as text, as typed. The edit goes in through TestAccess, so the
  // check is asked for separately afterwards.
  edit([](LinePlanState& p) { p.addresses[kB] = "100"; });
  model->plan_model().recheck_line_plan();
  const auto good = model->plan_model().line_plan()->checked;

  bool reread = false;
  auto again = [&]() -> QCoro::Task<> {
    auto reading = model->plan_model().reread_line_plan();
    co_await reading;
    reread = true;
  };
  again();
  // B now reads first by address, and C has joined the line.
  answer_last("plan_line", std::vector<LineUnit>{unit(kC, 5), unit(kB, 2), unit(kA, 50)});
  ASSERT_TRUE(wait_until([&] { return reread; }));
  const LinePlanState& plan = *model->plan_model().line_plan();
  ASSERT_EQ(plan.units.size(), 3u);
  EXPECT_EQ(plan.units[0].uid.to_string(), kC) << "a unit new to the plan goes first";
  EXPECT_EQ(plan.units[1].uid.to_string(), kA);
  EXPECT_EQ(plan.units[2].uid.to_string(), kB);
  // What was entered survives the reread while what was read is replaced: B keeps its planned 100
  // although it now reads 2, and A's read address goes from 1 to 50.
  EXPECT_EQ(plan.addresses.at(kB), "100");
  EXPECT_EQ(plan.units[1].address, 50);

  // Takes the place of the fixture's working check, accepting whatever arguments it is called
  // with. The throw has to end up in the plan's problem text, with the last check left as it was.
  line->checking = [](auto&&...) -> tasks::edit::plan::CheckedPlan {
    throw client::ClientError("the check failed");
  };
  const auto before = model->plan_model().line_plan()->checked;
  model->plan_model().recheck_line_plan();
  EXPECT_EQ(model->plan_model().line_plan()->problem, "the check failed");
  EXPECT_EQ(model->plan_model().line_plan()->checked, before);
  EXPECT_FALSE(model->error_message()) << "the window shows it, not the banner";
}

}  // namespace open_line_plan_test
}  // namespace veltrix::appmodel::plan_test
