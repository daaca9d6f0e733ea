// Sending a line plan: what blocks it, the progress polled while it is
// sent, the result and read-back, the units read again, and putting back.

#include <gtest/gtest.h>

#include "plan/plan_fixture.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::plan_test {
namespace send_line_plan_test {

using tasks::edit::plan::AppliedPlan;
using tasks::edit::plan::RowOutcome;
using tasks::edit::plan::RowResult;

// Follows a line plan from Confirming to Done on a fake line: whether it may be sent, the progress
// shown meanwhile, and what is read afterwards. Sending makes one "plan_apply" request and polls
// line->plan on the test's clock; its answer leads to a second "plan_line" for the whole line,
// then to a snapshot of each unit that was sent something. The tests answer these requests in that
// order, and the model stays busy until the chain ends. A put-back goes the same way but is held
// to a looser check.
constexpr const char* kA = "7FF0:00000001";
constexpr const char* kB = "7FF0:00000002";
constexpr const char* kC = "7FF0:00000003";

const char* kHeld = "Levels are held with Send DMX. Release them before sending the plan.";
const char* kLoad = "A load test is running. Let it finish before sending the plan.";
const char* kWalk = "A channel walk is open. Finish it before sending the plan.";
const char* kSweep = "A mode sweep is open. Close it before sending the plan.";
const char* kMonitoring = "Monitoring is running. Stop it before sending the plan.";
const char* kBusy = "The bench is busy with the line. Wait for it before sending the plan.";

class SendLinePlan : public PlanFixture {
 protected:
  // A, B and C on 1, 13 and 25; A and B moved up the line, under review.
  void reviewed() {
    opened({unit(kA, 1), unit(kB, 13), unit(kC, 25)});
    // With 12 slots each, the blocks become 100-111 for A and 200-211 for B, with C still on
    // 25-36, so nothing overlaps and the plan can be sent.
    edit([](LinePlanState& p) { p.addresses = {{kA, "100"}, {kB, "200"}}; });
    model->plan_model().recheck_line_plan();
    // The phase is set after the recheck, because apply_line_plan() needs both a plan under
    // confirmation and a check that allows it.
    edit([](LinePlanState& p) { p.phase = Phase::Confirming; });
  }
  static RowResult row(const char* uid, RowOutcome outcome) {
    RowResult r;
    r.uid = rdm::Uid::parse(uid).value();
    r.outcome = outcome;
    return r;
  }
};

TEST_F(SendLinePlan, TheFirstThingHoldingTheLineSaysWhyNoPlanCanBeSent) {
  auto monitor = [](bool ended, bool running) {
    auto record = std::make_shared<MonitorState>(kA, nullptr, std::chrono::seconds(2));
    TestAccess::set_ended(*record, ended);
    TestAccess::set_running(*record, running);
    return record;
  };
  // The load hold sits on the record of a running monitor, so the same record could also be
  // reported as monitoring. The load test's text is expected because it says more exactly what to
  // wait for.
  auto loaded = [&] {
    auto record = monitor(false, true);
    TestAccess::set_load(*record, tasks::load::LoadHold{});
    return record;
  };
  struct Case {
    const char* what;
    std::function<void(AppModel&)> set;
    std::optional<std::string> blocked;
  };
  // Cases with several conditions at once settle which reason wins: held levels before a load
  // test, a load test before busy, and a mode sweep before a running monitor. An ended monitor
  // gives no reason, so busy shows through.
  const std::vector<Case> cases = {
      {"nothing", [](AppModel&) {}, std::nullopt},
      {"held levels, a load test and busy at once",
       [&](AppModel& m) {
         TestAccess::set_dmx_hold(m.output_model(), tasks::output::HoldReport{});
         TestAccess::set_monitor(m.monitor_model(), loaded());
         TestAccess::set_busy(m, true);
       },
       kHeld},
      {"a load test and busy",
       [&](AppModel& m) {
         TestAccess::set_monitor(m.monitor_model(), loaded());
         TestAccess::set_busy(m, true);
       },
       kLoad},
      {"a channel walk", [](AppModel& m) { TestAccess::set_channel_walk(m.output_model(), ChannelWalkState{}); },
       kWalk},
      {"a mode sweep and a monitor",
       [&](AppModel& m) {
         TestAccess::set_sweep(m.output_model(), SweepState{});
         TestAccess::set_monitor(m.monitor_model(), monitor(false, true));
       },
       kSweep},
      {"a running monitor",
       [&](AppModel& m) { TestAccess::set_monitor(m.monitor_model(), monitor(false, true)); }, kMonitoring},
      {"a failed monitor not stopped",
       [&](AppModel& m) { TestAccess::set_monitor(m.monitor_model(), monitor(false, false)); }, kMonitoring},
      {"an ended monitor",
       [&](AppModel& m) { TestAccess::set_monitor(m.monitor_model(), monitor(true, false)); }, std::nullopt},
      {"an ended monitor while busy",
       [&](AppModel& m) {
         TestAccess::set_monitor(m.monitor_model(), monitor(true, false));
         TestAccess::set_busy(m, true);
       },
       kBusy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No client, units or plan are put into this model: the reason depends on what holds the line,
    // not on whether there is a plan to send.
    AppModel fresh(env.services());
    c.set(fresh);
    EXPECT_EQ(fresh.plan_model().line_plan_blocked(), c.blocked);
  }
}

TEST_F(SendLinePlan, AStoppedSendEndsDoneWithTheSentUnitsReadAgain) {
  reviewed();
  session::PlanProgress first;
  first.of = 2;
  // Has to be in place before the send starts, because the first progress is read at once and not
  // after a first wait.
  line->plan = first;
  model->plan_model().apply_line_plan();
  EXPECT_EQ(model->plan_model().line_plan()->phase, Phase::Applying);
  EXPECT_EQ(model->plan_model().line_plan()->progress, first) << "the first reading is at once";
  EXPECT_TRUE(model->busy());
  const auto [units, rows] =
      last("plan_apply").arguments<std::vector<LineUnit>, tasks::edit::plan::Plan>();
  // C keeps its address and mode, so it has no row in the plan that goes out.
  EXPECT_EQ(rows.rows.size(), 2u);

  session::PlanProgress second = first;
  second.rows.push_back(row(kA, RowOutcome::Done));
  line->plan = second;
  // Time passes on the test's clock, so the next poll comes due when it is moved on; wait_until
  // then lets the event loop deliver it.
  env.clock->advance(std::chrono::milliseconds(150));
  ASSERT_TRUE(wait_until([&] { return model->plan_model().line_plan()->progress == second; }));
  // An empty reading must not wipe the progress already shown. There is no change to wait for
  // here, so the events are processed once and the old value is compared.
  line->plan.reset();
  env.clock->advance(std::chrono::milliseconds(150));
  QCoreApplication::processEvents();
  EXPECT_EQ(model->plan_model().line_plan()->progress, second) << "no reading keeps the last";

  // The technician stopped it after the first unit.
  AppliedPlan applied;
  applied.outcome = tasks::edit::plan::PlanOutcome::Part;
  // A was done and B was not reached, which later decides the snapshots: one for A and none for B.
  applied.rows = {row(kA, RowOutcome::Done), row(kB, RowOutcome::NotReached)};
  // Set before the send is answered, because line_put_back() is expected to name 0 by the time the
  // read-back goes out.
  line->put_back = tasks::edit::plan::Plan{{{unit(kA, 0).uid, 1, 1}}, true};
  answer_last("plan_apply", applied);
  // The first "plan_line" was the opening's, so a count of 2 means the read-back has been asked
  // for. It covers all three units, including C, which was sent nothing.
  ASSERT_TRUE(wait_until([&] { return count("plan_line") == 2u; }));
  EXPECT_EQ(model->plan_model().line_plan()->applied, applied);
  EXPECT_FALSE(model->plan_model().line_plan()->progress);
  EXPECT_EQ(model->plan_model().line_put_back(), std::set<std::uint16_t>{0});
  EXPECT_EQ(std::get<0>(last("plan_line").arguments<std::vector<std::string>>()),
            (std::vector<std::string>{kA, kB, kC}));

  line->plan = second;  // the engine still shows the last progress
  answer_last("plan_line", std::vector<LineUnit>{unit(kA, 100), unit(kB, 13), unit(kC, 25)});
  // Waits for the snapshot request itself, since it must exist before it can be failed below, and
  // the model is waited for after that.
  ASSERT_TRUE(wait_until([&] { return !line->snapshots_asked.empty(); }));
  EXPECT_EQ(model->plan_model().line_plan()->phase, Phase::Done);
  ASSERT_TRUE(model->plan_model().line_plan()->read_back);
  EXPECT_TRUE(model->plan_model().line_plan()->read_back->overlaps.empty());
  line->snapshots_asked.front().fail(client::ClientError("no reply"));
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  ASSERT_EQ(line->snapshots_asked.size(), 1u) << "B was not reached";
  EXPECT_EQ(line->snapshots_asked.front().uid, kA);
  EXPECT_FALSE(model->error_message()) << "a failed reading is dropped";
  // A second is well over the 150 ms steps above, and line->plan still holds a progress, so a poll
  // left running would put it back into the plan.
  env.clock->advance(std::chrono::seconds(1));
  QCoreApplication::processEvents();
  EXPECT_FALSE(model->plan_model().line_plan()->progress) << "the poll ended with the send";
}

TEST_F(SendLinePlan, AFailedSendEndsDoneAndShowsTheFailure) {
  reviewed();
  model->plan_model().apply_line_plan();
  // A failure carries no result, so applied stays empty, yet the phase goes on to Done and does
  // not fall back to Confirming.
  last("plan_apply").fail(client::ClientError("the line went quiet"));
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  EXPECT_EQ(model->plan_model().line_plan()->phase, Phase::Done);
  EXPECT_FALSE(model->plan_model().line_plan()->applied);
  EXPECT_EQ(model->error_message(), "the line went quiet");
  EXPECT_EQ(count("plan_line"), 1u) << "nothing read after";
}

TEST_F(SendLinePlan, OnlyACleanCheckIsSentButAPutBackMayOverlap) {
  opened({unit(kA, 1), unit(kB, 13)});
  // A would cover 10-21 with its 12 slots while B starts on 13, so they share 13-21.
  edit([](LinePlanState& p) { p.addresses = {{kA, "10"}}; });  // A overlaps B
  model->plan_model().recheck_line_plan();
  edit([](LinePlanState& p) { p.phase = Phase::Confirming; });
  model->plan_model().apply_line_plan();
  EXPECT_EQ(model->plan_model().line_plan()->phase, Phase::Confirming);
  EXPECT_FALSE(line->last("plan_apply"));

  // The refused plan is still open and would stand in the way of a new one, so it is cleared
  // first.
  TestAccess::set_line_plan(model->plan_model(), std::nullopt);
  // Puts A on the same address 10 as before, so the put-back flag alone accounts for this overlap
  // being let through.
  tasks::edit::plan::Plan back{{{unit(kA, 0).uid, 10, 1}}, true};
  opened({unit(kA, 1), unit(kB, 13)}, back);
  model->plan_model().apply_line_plan();
  EXPECT_EQ(model->plan_model().line_plan()->phase, Phase::Applying);
  EXPECT_TRUE(line->last("plan_apply"));
}

TEST_F(SendLinePlan, PuttingBackReplacesAFinishedPlanButNotOneBeingEdited) {
  line->put_back = tasks::edit::plan::Plan{{{unit(kA, 0).uid, 5, 1}}, true};
  opened({unit(kA, 1)});
  // Counts requests of every kind, so that a read under any name would show up in the comparison
  // below.
  const std::size_t reads = line->asked.size();
  model->plan_model().put_line_back(std::nullopt);
  EXPECT_EQ(model->plan_model().line_plan()->phase, Phase::Editing);
  EXPECT_EQ(line->asked.size(), reads) << "nothing read";

  // Done is the phase in which a plan may be replaced; while it was Editing, the same call left it
  // untouched and asked nothing of the line.
  edit([](LinePlanState& p) { p.phase = Phase::Done; });
  model->plan_model().put_line_back(std::nullopt);
  ASSERT_TRUE(model->plan_model().line_plan());
  // The new plan is in place before its read is answered, and it already knows that it is putting
  // back.
  EXPECT_TRUE(model->plan_model().line_plan()->putting_back);
  answer_last("plan_line", std::vector<LineUnit>{unit(kA, 1)});
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  EXPECT_EQ(model->plan_model().line_plan()->phase, Phase::Confirming);
  EXPECT_EQ(model->plan_model().line_plan()->addresses.at(kA), "5");
}

}  // namespace send_line_plan_test
}  // namespace veltrix::appmodel::plan_test
