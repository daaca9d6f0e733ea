// The monitors' polls as their line is let go or released to quit: a poll
// the line never answers does not keep the loop, and what a quit keeps
// showing stays; and a monitor stopped before its poll began never polls.

#include "monitor_fixture.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"

namespace veltrix::appmodel::monitor_test {
namespace monitor_let_go_test {

struct LetGoCase {
  const char* name;
  bool line_monitor;  // the line's monitor, else a unit's
  bool quitting;      // released to quit, else disconnected
};

class MonitorLetGoTest : public MonitorFixture, public ::testing::WithParamInterface<LetGoCase> {
 protected:
  // Starts the monitor the case names; its poll task once it runs.
  std::optional<TaskHandle> running() {
    if (!GetParam().line_monitor) return started()->task;
    model->monitor_model().start_line_monitor(2s, false);
    EXPECT_TRUE(wait_until([&] { return count("monitor_start_line") == 1; }));
    session::LineStart start;
    start.baseline = {snapshot(kUnit)};
    answer_last("monitor_start_line", start);
    EXPECT_TRUE(wait_until([&] {
      return model->monitor_model().line_monitor() && model->monitor_model().line_monitor()->task;
    }));
    return model->monitor_model().line_monitor()->task;
  }
};

TEST_P(MonitorLetGoTest, APollTheLineNeverAnswersEndsWithTheLine) {
  std::optional<TaskHandle> loop = running();
  ASSERT_TRUE(loop);
  ASSERT_TRUE(next_poll());  // asked, and never answered
  const auto unit_record = model->monitor_model().monitor();
  const auto line_record = model->monitor_model().line_monitor();

  let_go(GetParam().quitting);
  ASSERT_TRUE(wait_until([&] { return loop->done().isFinished(); }))
      << "the loop still waits on the poll of a line let go";
  env.clock->advance(1h);
  QCoreApplication::processEvents();
  EXPECT_EQ(count("monitor_poll"), 1u) << "nothing polls the line after";
  if (GetParam().quitting) {
    // The window closing still shows the records as they were.
    EXPECT_EQ(model->monitor_model().monitor(), unit_record);
    EXPECT_EQ(model->monitor_model().line_monitor(), line_record);
  } else {
    EXPECT_FALSE(model->monitor_model().monitor());
    EXPECT_FALSE(model->monitor_model().line_monitor());
  }
}

TEST_P(MonitorLetGoTest, AMonitorStoppedJustBeforeTheLetGoEndsItsPollWithTheLine) {
  std::optional<TaskHandle> loop = running();
  ASSERT_TRUE(loop);
  ASSERT_TRUE(next_poll());  // asked, and never answered
  model->monitor_model().stop_monitor();
  let_go(GetParam().quitting);
  ASSERT_TRUE(wait_until([&] { return loop->done().isFinished(); }))
      << "the stopped monitor's loop still waits on the poll of a line let go";
}

// A unit's poll failing under load stops the load run; the line let go
// before it answers that stop (it may never) ends the poll's task there.
class FailedPollUnderLoadTest : public MonitorFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(FailedPollUnderLoadTest, TheLoadStopTheLineNeverAnswersEndsWithTheLine) {
  std::shared_ptr<MonitorState> record = started();
  ASSERT_TRUE(record && record->task);
  const TaskHandle loop = *record->task;
  ASSERT_TRUE(next_poll());
  session::MonitorPoll loaded;
  loaded.sample = sample(1'002'000);
  loaded.load = hold(1'001'000);
  answer_poll(loaded);
  ASSERT_TRUE(wait_until([&] { return model->monitor_model().under_load(); }));
  ASSERT_TRUE(next_poll());
  fail_last("monitor_poll", "the unit stopped answering");
  ASSERT_TRUE(wait_until([&] { return count("monitor_load_stop") == 1; }));  // never answered

  let_go(GetParam());
  ASSERT_TRUE(wait_until([&] { return loop.done().isFinished(); }))
      << "the failed poll's loop still waits on the load stop of a line let go";
  EXPECT_FALSE(record->load()) << "the engine's monitor ends the run with the line";
}

INSTANTIATE_TEST_SUITE_P(Monitors, FailedPollUnderLoadTest, ::testing::Bool(),
                         [](const auto& info) {
                           return std::string(info.param ? "Quitting" : "Disconnected");
                         });

// A poll answered in the same turn of the event loop as its line's let-go
// or release, before it or after: it is not read into the record.
struct SameTurnCase {
  const char* name;
  bool answered_first;  // the answer before the let-go, else after
  bool quitting;        // released to quit, else disconnected
};

class PollInTheLetGoTurnTest : public MonitorFixture,
                               public ::testing::WithParamInterface<SameTurnCase> {};

TEST_P(PollInTheLetGoTurnTest, LandsInNoRecord) {
  const auto record = started();
  ASSERT_TRUE(record && record->task);
  const TaskHandle loop = *record->task;
  ASSERT_TRUE(next_poll());
  session::MonitorPoll poll;
  poll.sample = tasks::poll::LeanSample{};
  auto answer = [&] { last("monitor_poll").pending<session::MonitorPoll>().complete(poll); };
  bool released = false;
  auto release = [](AppModel* model, bool* done) -> QCoro::Task<> {
    auto releasing = model->connect_model().release_line_for_quit();
    co_await releasing;
    *done = true;
  };
  if (GetParam().answered_first) answer();
  if (GetParam().quitting)
    release(model.get(), &released);  // the let-go at once, the release on its thread
  else
    model->connect_model().disconnect();
  if (!GetParam().answered_first) answer();
  ASSERT_TRUE(wait_until([&] { return loop.done().isFinished(); }));
  if (GetParam().quitting) {
    ASSERT_TRUE(wait_until([&] { return released; }));
  }
  EXPECT_FALSE(record->latest()) << "the poll of a line let go landed in its record";
}

INSTANTIATE_TEST_SUITE_P(
    Orders, PollInTheLetGoTurnTest,
    ::testing::Values(SameTurnCase{"AnsweredThenDisconnected", true, false},
                      SameTurnCase{"DisconnectedThenAnswered", false, false},
                      SameTurnCase{"AnsweredThenReleased", true, true},
                      SameTurnCase{"ReleasedThenAnswered", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The unit's monitor (false) or the line's (true).
class MonitorStoppedEarlyTest : public MonitorFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(MonitorStoppedEarlyTest, AMonitorStoppedWhileItsReadingsAreTakenInNeverPolls) {
  // The readings' refresh after the start waits on the line's findings.
  line->hooks.erase("line_findings");
  if (GetParam()) {
    model->monitor_model().start_line_monitor(2s, false);
    ASSERT_TRUE(wait_until([&] { return count("monitor_start_line") == 1; }));
    session::LineStart start;
    start.baseline = {snapshot(kUnit)};
    answer_last("monitor_start_line", start);
  } else {
    model->monitor_model().start_monitor(2s);
    ASSERT_TRUE(wait_until([&] { return count("monitor_start") == 1; }));
    answer_last("monitor_start",
                std::make_shared<const findings::snapshot::DiagnosticSnapshot>(snapshot(kUnit)));
  }
  ASSERT_TRUE(wait_until([&] { return count("line_findings") == 1; }));
  const auto unit_record = model->monitor_model().monitor();
  const auto line_record = model->monitor_model().line_monitor();
  ASSERT_TRUE(unit_record || line_record);

  model->monitor_model().stop_monitor();
  answer_last("line_findings", std::vector<findings::line::LineFinding>{});
  QCoreApplication::processEvents();
  env.clock->advance(1h);
  for (int turn = 0; turn < 10; ++turn) QCoreApplication::processEvents();
  EXPECT_EQ(count("monitor_poll"), 0u) << "a stopped monitor polls the line";
  EXPECT_FALSE(unit_record ? unit_record->task : line_record->task);
}

INSTANTIATE_TEST_SUITE_P(Monitors, MonitorLetGoTest,
                         ::testing::Values(LetGoCase{"UnitDisconnected", false, false},
                                           LetGoCase{"UnitQuitting", false, true},
                                           LetGoCase{"LineDisconnected", true, false},
                                           LetGoCase{"LineQuitting", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Monitors, MonitorStoppedEarlyTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Line" : "Unit"); });

}  // namespace monitor_let_go_test
}  // namespace veltrix::appmodel::monitor_test
