// The load test on a fake line: opening it on the monitor, starting and
// stopping a run, and what is under load.

#include "monitor_fixture.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::monitor_test {
namespace load_test_test {

using LoadTestTest = MonitorFixture;

// Drives the monitor model against a fake line that records each call and can hold its answer back
// until the test gives it. This lets a test put an answer before or after a stop or a closing
// sheet. A run goes from start_load through the engine's hold, which puts the unit under load, to
// stop_load and an optional report. Calls reach the line through the event loop in many places, so
// tests wait for a call's count before they answer it. The small coroutines here await a plan and
// note its outcome where a test can see it.
struct PlanAsked {
  bool done = false;
  bool threw = false;
  std::optional<tasks::load::LoadPlanned> plan;
};

// Flags are reset on entry so that one PlanAsked can serve several asks; plan is left alone and is
// overwritten only by an answer. Both outcomes set done, so a test waiting for it also wakes on a
// refusal. The coroutine writes through its pointers after suspending, so what they point to must
// outlive it.
QCoro::Task<> ask_plan(AppModel* model, PlanAsked* asked) {
  asked->done = asked->threw = false;
  client::LevelPairs slots;
  slots.emplace_back(2, 0);
  try {
    auto planning = model->monitor_model().load_plan(200, 10, slots);
    asked->plan = co_await planning;
  } catch (const client::ClientError&) {
    asked->threw = true;
  }
  asked->done = true;
}
using tasks::load::LoadReport;

// Asks with the level, the hold and the slot level all out of range, so that one call shows
// whether each is limited. An exception would leave done unset and the waiting test would fail.
QCoro::Task<> ask_wide_plan(AppModel* model, bool* done) {
  auto asked = model->monitor_model().load_plan(999, -3, {{9, 300}});
  co_await asked;
  *done = true;
}

TEST_F(LoadTestTest, OpeningStartsAMonitorOnTheSelectedUnitUnlessOneRunsOnIt) {
  struct Case {
    const char* what;
    std::optional<std::string> watched;  // the unit of the monitor in place
    std::chrono::milliseconds interval{0};
    bool stopped = false;
    // No value means that the monitor in place is kept and no start is asked.
    std::optional<std::chrono::milliseconds> started;  // the new monitor's interval
  };
  // A new monitor takes over the interval of the one it replaces, even if that one watched another
  // unit or had stopped: 5 s stays 5 s. Only without any monitor does the 2 s default apply.
  const std::vector<Case> cases = {
      {"no monitor", std::nullopt, 0ms, false, 2s},
      {"a monitor of another unit", kOther, 5s, false, 5s},
      {"a running monitor of the unit", kUnit, 3s, false, std::nullopt},
      {"a stopped monitor of the unit", kUnit, 7s, true, 7s},
  };
  // Summary and stop are answered without further steps, which leaves monitor_start as the one
  // call the test answers by hand.
  line->answer("monitor_summary", tasks::monitor::SessionSummary{});
  line->answer("monitor_stop");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestAccess::set_monitor(model->monitor_model(), nullptr);
    if (c.watched) {
      // Made directly, without a poll task: the unit, the interval and the two flags set below are
      // what tell the cases apart.
      auto record = std::make_shared<MonitorState>(*c.watched, nullptr, c.interval);
      TestAccess::set_running(*record, !c.stopped);
      TestAccess::set_ended(*record, c.stopped);
      TestAccess::set_monitor(model->monitor_model(), record);
    }
    // Mode and sheet are put to the opposite of what is expected, so the checks below show what
    // load_test itself changed.
    TestAccess::set_mode(*model, DetailMode::Report);
    TestAccess::set_show_load_test(model->monitor_model(), false);
    line->calls.clear();
    model->monitor_model().load_test();
    EXPECT_EQ(model->mode(), DetailMode::Monitor);
    EXPECT_TRUE(model->monitor_model().show_load_test());
    if (!c.started) {
      EXPECT_EQ(count("monitor_start"), 0u);
      continue;
    }
    ASSERT_TRUE(wait_until([&] { return count("monitor_start") == 1; }));
    answer_last("monitor_start",
                std::make_shared<const findings::snapshot::DiagnosticSnapshot>(snapshot(kUnit)));
    ASSERT_TRUE(wait_until([&] {
      return model->monitor_model().monitor() && model->monitor_model().monitor()->uid() == kUnit &&
             model->monitor_model().monitor()->running();
    }));
    EXPECT_EQ(model->monitor_model().monitor()->interval(), *c.started);
    // Ends this case's polling before the next case replaces the record.
    model->monitor_model().monitor()->task->cancel();
  }
  // With no unit selected there is nothing to monitor, and the sheet stays closed.
  TestAccess::set_selected_uid(*model, std::nullopt);
  TestAccess::set_show_load_test(model->monitor_model(), false);
  model->monitor_model().load_test();
  EXPECT_FALSE(model->monitor_model().show_load_test());
}

// The sheet starts the unit's monitor for its plan; closed without a run it
// leaves running only what ran before it opened: its own monitor stops (and
// its record goes, so no summary of it comes up), also one whose baseline
// came only after the sheet had closed.
TEST_F(LoadTestTest, ASheetClosedWithoutARunLeavesRunningOnlyWhatRanBefore) {
  struct Case {
    const char* what;
    bool ran_before;  // a monitor of the unit ran as the sheet opened
    bool stood;       // the sheet's own monitor had its baseline before the sheet closed
    bool run;         // a run was started from the sheet
    bool running_after;
  };
  // A monitor outlives the sheet for one of two reasons: it ran before the sheet opened, or a run
  // was started from the sheet. The first two cases have neither.
  const std::vector<Case> cases = {
      {"closed once its monitor stood", false, true, false, false},
      {"closed while its monitor started", false, false, false, false},
      {"closed as its run started", false, true, true, true},
      {"on a monitor that ran before", true, true, false, true},
  };
  line->answer("monitor_summary", tasks::monitor::SessionSummary{});
  line->answer("monitor_stop");
  line->answer("monitor_load_stop", std::optional<tasks::load::LoadReport>{});
  // Kept as a step of its own because the baseline comes before the sheet closes in one case and
  // after it in another.
  const auto baseline = [&] {
    answer_last("monitor_start", std::make_shared<const findings::snapshot::DiagnosticSnapshot>(snapshot(kUnit)));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestAccess::set_monitor(model->monitor_model(), nullptr);
    std::shared_ptr<MonitorState> before;
    if (c.ran_before) before = started();
    // Forgets the start made by the earlier monitor, so the counts below cover only what the sheet
    // causes.
    line->calls.clear();
    model->monitor_model().load_test();
    ASSERT_TRUE(model->monitor_model().show_load_test());
    if (!c.ran_before) {
      ASSERT_TRUE(wait_until([&] { return count("monitor_start") == 1; }));
      if (c.stood) {
        baseline();
        // The poll task exists only once the baseline has been taken in, so it marks the monitor
        // as standing.
        ASSERT_TRUE(wait_until([&] {
          return model->monitor_model().monitor() && model->monitor_model().monitor()->task;
        }));
      }
    }
    if (c.run) {
      model->monitor_model().start_load(255, 120, {});
      // The start is asked but not yet answered when the sheet closes. A run still pending must
      // already count, or closing would stop the monitor under it.
      ASSERT_TRUE(wait_until([&] { return count("monitor_load_start") == 1; }));
    }
    model->monitor_model().close_load_test();
    EXPECT_FALSE(model->monitor_model().show_load_test());
    if (c.run) answer_last("monitor_load_start", hold(1'001'000));
    // The sheet is closed by now, so the monitor this baseline belongs to has to be stopped as it
    // arrives.
    if (!c.stood) baseline();
    ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
    QCoreApplication::processEvents();
    const std::shared_ptr<MonitorState>& now = model->monitor_model().monitor();
    EXPECT_EQ(now && now->running(), c.running_after);
    EXPECT_EQ(now != nullptr, c.running_after) << "a record of the sheet's own monitor stayed";
    // The sheet's own monitor is stopped in the engine exactly once, and one that stays gets no
    // stop call.
    EXPECT_EQ(count("monitor_stop"), c.running_after ? 0u : 1u);
    if (c.ran_before) {
      // The very same record has to remain; a restarted monitor of the same unit would fail here.
      EXPECT_EQ(now, before);
    }
    // Clears away what a case left running, and waits for it, so that no late work reaches the
    // next case.
    model->monitor_model().stop_monitor();
    ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  }
}

TEST_F(LoadTestTest, ARunStartsOnlyOnARunningMonitorAndItsHoldKeepsTheComputerAwake) {
  // An old result is planted so that the accepted start further down has something to clear.
  TestAccess::set_load_result(model->monitor_model(), report(1, 2));
  model->monitor_model().start_load(200, 10, {});  // no monitor
  EXPECT_EQ(count("monitor_load_start"), 0u);

  auto record = started();
  model->monitor_model().start_load(200, 10, {{1, 255}});
  // The old result goes as soon as the start is accepted, before the engine has answered.
  EXPECT_FALSE(model->monitor_model().load_result());
  ASSERT_TRUE(wait_until([&] { return count("monitor_load_start") == 1; }));
  EXPECT_EQ((last("monitor_load_start").arguments<std::int64_t, std::int64_t, client::LevelPairs>()),
            std::make_tuple(std::int64_t{200}, std::int64_t{10}, client::LevelPairs{{1, 255}}));
  answer_last("monitor_load_start", hold(1'001'000));
  ASSERT_TRUE(wait_until([&] { return model->monitor_model().under_load(); }));
  // One sleep inhibitor is taken, and only after the hold has arrived.
  EXPECT_EQ(platform->taken, 1);

  // The record is still in place, so it is the running flag and not the mere presence of a monitor
  // that lets a run start.
  TestAccess::set_running(*record, false);  // a failed monitor takes no run
  model->monitor_model().start_load(200, 10, {});
  EXPECT_EQ(count("monitor_load_start"), 1u);
}

TEST_F(LoadTestTest, LevelsAndHoldsAreBroughtIntoWhatTheEngineHolds) {
  // Levels are bytes and holds unsigned seconds in the engine: nothing may wrap.
  struct Case {
    // The first three are what is asked, the next three what must reach the engine.
    std::int64_t level, seconds, slot_level;
    std::int64_t sent_level, sent_seconds, sent_slot_level;
  };
  // Levels are limited to 0..255 and holds to 1..600 seconds. Cut down to a byte, 300 would turn
  // into 44 and 256 into 0, a dark fixture where full level was asked.
  const std::vector<Case> cases = {
      {300, 30, 300, 255, 30, 255},
      {-1, -5, -1, 0, 1, 0},
      {128, 0, 7, 128, 1, 7},
      {255, 99999999999, 256, 255, 600, 255},
      {0, 600, 0, 0, 600, 0},
  };
  started();
  for (const auto& c : cases) {
    // Calls pile up over the cases, so each waits for one more than before.
    const std::size_t before = count("monitor_load_start");
    model->monitor_model().start_load(c.level, c.seconds, {{9, c.slot_level}});
    ASSERT_TRUE(wait_until([&] { return count("monitor_load_start") > before; }));
    EXPECT_EQ((last("monitor_load_start").arguments<std::int64_t, std::int64_t, client::LevelPairs>()),
              std::make_tuple(c.sent_level, c.sent_seconds, client::LevelPairs{{9, c.sent_slot_level}}));
    // Refusing the start leaves no run behind, so the next case can start one on the same monitor.
    // The refusal's message is cleared below.
    fail_last("monitor_load_start", "refused");
    ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
    TestAccess::set_error_message(*model, std::nullopt);
  }
  bool planned = false;
  ask_wide_plan(model.get(), &planned);
  ASSERT_TRUE(wait_until([&] { return count("monitor_load_plan") == 1; }));
  // A plan gets the same limits as a start: 999 becomes 255, -3 becomes 1 and the slot's 300
  // becomes 255.
  EXPECT_EQ((last("monitor_load_plan").arguments<std::int64_t, std::int64_t, client::LevelPairs>()),
            std::make_tuple(std::int64_t{255}, std::int64_t{1}, client::LevelPairs{{9, 255}}));
  answer_last("monitor_load_plan", tasks::load::LoadPlanned{});
  // The coroutine writes to a local of this test, so it has to finish before the test returns.
  ASSERT_TRUE(wait_until([&] { return planned; }));
}

TEST_F(LoadTestTest, AHoldArrivingAfterTheMonitorStoppedIsNotTaken) {
  started();
  model->monitor_model().start_load(200, 10, {});
  ASSERT_TRUE(wait_until([&] { return count("monitor_load_start") == 1; }));
  // Stops the monitor while the engine's answer to the start is still outstanding.
  model->monitor_model().stop_monitor();
  answer_last("monitor_load_start", hold(1'001'000));
  ASSERT_TRUE(wait_until([&] { return count("monitor_summary") == 1; }));
  ASSERT_TRUE(testing::settled());
  EXPECT_FALSE(model->monitor_model().under_load());
  // A hold taken here would keep the computer awake for a monitor that is gone.
  EXPECT_EQ(platform->taken, 0);
}

TEST_F(LoadTestTest, StoppingCutsThePollFirstAndFilesAReportWhenOneComes) {
  auto record = started();
  model->monitor_model().stop_load();  // no run: neither the engine nor the poll is touched
  EXPECT_EQ(count("cancel_poll"), 0u);
  EXPECT_EQ(count("monitor_load_stop"), 0u);

  for (bool reported : {false, true}) {
    SCOPED_TRACE(reported ? "a report" : "no report");
    TestAccess::set_load(*record, hold(1'001'000));
    line->calls.clear();
    model->monitor_model().stop_load();
    // Checked without a turn of the event loop, so both calls are made within stop_load itself,
    // the poll's cancel ahead of the stop. The list is compared whole, which also rules out any
    // other call.
    ASSERT_EQ(line->calls.list(), (std::vector<std::string>{"cancel_poll", "monitor_load_stop"}));
    std::optional<LoadReport> answer;
    if (reported) answer = report(1'001'000, 1'003'000);
    answer_last("monitor_load_stop", answer);
    ASSERT_TRUE(wait_until([&] { return !model->monitor_model().under_load(); }));
    // An empty answer ends the run but files nothing, so the second pass finds exactly one report,
    // its own.
    EXPECT_EQ(record->loads().size(), reported ? 1u : 0u);
    EXPECT_EQ(model->monitor_model().load_result(), answer);
  }

  // A refused stop leaves the run in place.
  TestAccess::set_load(*record, hold(1'004'000));
  model->monitor_model().stop_load();
  fail_last("monitor_load_stop", "the engine refused");
  // The error message shows that the refusal has been handled; only then does the check on the run
  // mean anything.
  ASSERT_TRUE(wait_until([&] { return model->error_message().has_value(); }));
  EXPECT_TRUE(model->monitor_model().under_load());
}

TEST_F(LoadTestTest, ThePlanComesFromTheMonitorsLineAndItsFailureGoesToTheCaller) {
  PlanAsked asked;
  bool& done = asked.done;
  bool& threw = asked.threw;
  std::optional<tasks::load::LoadPlanned>& plan = asked.plan;
  auto ask = [&] { ask_plan(model.get(), &asked); };

  TestAccess::set_client(*model, nullptr);
  // Filled beforehand, so that finding it empty later proves that load_plan answered with no plan.
  plan = tasks::load::LoadPlanned{};
  ask();
  ASSERT_TRUE(wait_until([&] { return done; }));
  EXPECT_FALSE(plan);

  // The model itself still has no client, so the call recorded below can only have gone through
  // the monitor's own line.
  TestAccess::set_monitor_client(model->monitor_model(), line);
  line->refuse("monitor_load_plan", client::ClientError("a load test runs on one fixture"));
  ask();
  ASSERT_TRUE(wait_until([&] { return done; }));
  EXPECT_TRUE(threw);
  // The caller has already received the exception, so the model does not show the failure a second
  // time.
  EXPECT_FALSE(model->error_message());
  EXPECT_EQ((last("monitor_load_plan").arguments<std::int64_t, std::int64_t, client::LevelPairs>()),
            std::make_tuple(std::int64_t{200}, std::int64_t{10}, client::LevelPairs{{2, 0}}));
}

}  // namespace load_test_test
}  // namespace veltrix::appmodel::monitor_test
