// The line monitor on a fake line: its start (the engine's units joining the
// list), its polls paired with the units by place, and its stop.

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <mutex>

#include "monitor_fixture.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::monitor_test {
namespace line_monitor_session_test {

class LineMonitorSessionTest : public MonitorFixture {
 protected:
  // Starts a line monitor without sensors and answers its start; the
  // record once its poll task runs (none when it did not come).
  std::shared_ptr<LineMonitorState> started_line();
};
using tasks::poll::DeviceBack;
using tasks::poll::LeanSample;

constexpr const char* kNew = "7FF0:00000009";

session::LineStart line_start() {
  session::LineStart start;
  start.baseline = {snapshot(kUnit), snapshot(kNew)};
  return start;
}

session::MonitorPoll line_poll(std::vector<std::optional<LeanSample>> samples, bool cut = false) {
  session::MonitorPoll poll;
  poll.samples = std::move(samples);
  poll.cut = cut;
  poll.events = {line_event(kNew, DeviceBack{})};
  return poll;
}

std::shared_ptr<LineMonitorState> LineMonitorSessionTest::started_line() {
  model->monitor_model().start_line_monitor(2s, false);
  if (!wait_until([&] { return count("monitor_start_line") == 1; })) return nullptr;
  answer_last("monitor_start_line", line_start());
  if (!wait_until([&] {
        return model->monitor_model().line_monitor() && model->monitor_model().line_monitor()->task;
      }))
    return nullptr;
  return model->monitor_model().line_monitor();
}

TEST_F(LineMonitorSessionTest, TheStartSelectsTheFirstUnitAndListsTheEnginesNewOnes) {
  TestAccess::set_selected_uid(*model, std::nullopt);
  model->monitor_model().start_line_monitor(2s, true);
  EXPECT_EQ(model->mode(), DetailMode::Monitor);
  EXPECT_EQ(model->selected_uid(), std::optional<std::string>(kUnit));
  ASSERT_TRUE(wait_until([&] { return count("monitor_start_line") == 1; }));
  EXPECT_EQ((last("monitor_start_line").arguments<std::vector<std::string>, bool>()),
            std::make_tuple(std::vector<std::string>{}, true));
  answer_last("monitor_start_line", line_start());
  ASSERT_TRUE(wait_until([&] {
    return model->monitor_model().line_monitor() && model->monitor_model().line_monitor()->task;
  }));
  auto record = model->monitor_model().line_monitor();
  EXPECT_EQ(record->uids, (std::vector<std::string>{kUnit, kNew}));
  EXPECT_FALSE(record->universe);
  EXPECT_TRUE(record->running());
  EXPECT_EQ(model->fixtures().back(), (Fixture{kNew, snapshot(kNew).identity, std::nullopt}));
  EXPECT_EQ(model->fixtures().size(), 3u);
  EXPECT_TRUE(model->readings().snapshots().contains(kNew));
  // Each baseline is held once, by the record and the readings together.
  for (const char* uid : {kUnit, kNew})
    EXPECT_EQ(model->readings().snapshots().at(uid), record->baselines.at(uid)) << uid;
  EXPECT_FALSE(model->busy());
}

// The readings the baselines replace are freed off the GUI thread; a unit
// the start does not touch keeps its reading.
TEST_F(LineMonitorSessionTest, TheReadingsTheBaselinesReplaceAreLetGoInTheBackground) {
  // Shared with the readings' deleters, which may outlive the test's body.
  struct Freed {
    std::mutex mutex;
    std::vector<std::pair<std::string, QThread*>> where;
  };
  const auto freed = std::make_shared<Freed>();
  const auto reading = [&](const char* uid) {
    return Snapshot(new findings::snapshot::DiagnosticSnapshot(snapshot(uid)),
                    [freed, uid = std::string(uid)](const findings::snapshot::DiagnosticSnapshot* gone) {
                      delete gone;
                      const std::lock_guard lock(freed->mutex);
                      freed->where.emplace_back(uid, QThread::currentThread());
                    });
  };
  TestAccess::set_snapshots(model->readings(), {{kUnit, reading(kUnit)}, {kOther, reading(kOther)}});
  model->monitor_model().start_line_monitor(2s, false);
  ASSERT_TRUE(wait_until([&] { return count("monitor_start_line") == 1; }));
  answer_last("monitor_start_line", line_start());
  ASSERT_TRUE(wait_until([&] {
    return model->monitor_model().line_monitor() && model->monitor_model().line_monitor()->task;
  }));
  ASSERT_TRUE(wait_until([&] {
    const std::lock_guard lock(freed->mutex);
    return !freed->where.empty();
  }));
  const std::lock_guard lock(freed->mutex);
  ASSERT_EQ(freed->where.size(), 1u);
  EXPECT_EQ(freed->where.front().first, kUnit);
  EXPECT_NE(freed->where.front().second, QThread::currentThread());
  EXPECT_EQ(model->readings().snapshots().at(kUnit), model->monitor_model().line_monitor()->baselines.at(kUnit));
  EXPECT_TRUE(model->readings().snapshots().contains(kOther));
}

TEST_F(LineMonitorSessionTest, PollsPairSamplesWithUnitsByPlace) {
  auto record = started_line();
  ASSERT_TRUE(record);

  // Longer than the line: the extra place is ignored.
  ASSERT_TRUE(next_poll());
  answer_poll(line_poll({sample(1'002'000), sample(1'002'000, false), sample(1'002'000)}));
  ASSERT_TRUE(wait_until([&] { return record->polls() == 1; }));
  EXPECT_EQ(record->latest().size(), 2u);
  EXPECT_EQ(record->silent_now(), std::vector<std::string>{kNew});
  EXPECT_EQ(record->events_of(kNew), 1);

  // Shorter: the unit beyond its end keeps its sample; an empty place too.
  ASSERT_TRUE(next_poll());
  answer_poll(line_poll({std::nullopt}));
  ASSERT_TRUE(wait_until([&] { return record->polls() == 2; }));
  EXPECT_EQ(record->history().at(kUnit).size(), 1u);
  EXPECT_EQ(record->history().at(kNew).size(), 1u);
  EXPECT_EQ(record->events().size(), 2u);

  // Cut short: nothing of it is kept.
  ASSERT_TRUE(next_poll());
  answer_poll(line_poll({sample(1'006'000), sample(1'006'000)}, /*cut=*/true));
  ASSERT_TRUE(next_poll());
  EXPECT_EQ(record->polls(), 2);
  EXPECT_EQ(record->events().size(), 2u);
  EXPECT_EQ(record->silent_now(), std::vector<std::string>{kNew});

  // A failed poll is shown once and ends the loop; the record stays open.
  fail_last("monitor_poll", "the line went quiet");
  ASSERT_TRUE(wait_until([&] { return !record->running(); }));
  EXPECT_FALSE(record->ended());
  EXPECT_EQ(model->error_message(), "the line went quiet");
  EXPECT_FALSE(next_poll());

  model->monitor_model().stop_monitor();
  ASSERT_TRUE(wait_until([&] { return count("monitor_line_summary") == 1; }));
  tasks::monitor::LineSummary summary;
  summary.polls = 2;
  answer_last("monitor_line_summary", summary);
  ASSERT_TRUE(wait_until([&] { return count("monitor_stop") == 1; }));
  EXPECT_EQ(record->summary(), summary);
  EXPECT_EQ(count("monitor_summary"), 0u);
}

// The captures folder removed under a line monitor: every unit's record
// went, and each is named in the one sentence shown.
TEST_F(LineMonitorSessionTest, RecordsGoneWithTheirFoldersAreEachNamed) {
  auto record = started_line();
  ASSERT_TRUE(record);
  ASSERT_TRUE(next_poll());
  session::MonitorPoll gone = line_poll({sample(1'002'000), sample(1'002'000)});
  for (const char* uid : {kUnit, kNew})
    gone.problems.emplace_back(text::Message("watch-record-gone")
                                   .arg("uid", std::string(uid))
                                   .arg("folder", "/media/usb/captures/" + std::string(uid))
                                   .arg("file", "20240102T030405Z-monitor.jsonl"),
                               text::Locale());
  answer_poll(gone);
  ASSERT_TRUE(wait_until([&] { return record->polls() == 1; }));
  ASSERT_TRUE(model->error_message());
  for (const char* uid : {kUnit, kNew})
    EXPECT_NE(model->error_message()->find("/media/usb/captures/" + std::string(uid)),
              std::string::npos)
        << *model->error_message();
  EXPECT_TRUE(record->running());
  EXPECT_TRUE(next_poll());
}

TEST_F(LineMonitorSessionTest, StartingWhileAUnitIsMonitoredEndsThatFirst) {
  auto unit = started();
  model->monitor_model().start_line_monitor(2s, false);
  EXPECT_TRUE(unit->ended());
  ASSERT_TRUE(wait_until([&] { return count("monitor_summary") == 1; }));
  answer_last("monitor_summary", tasks::monitor::SessionSummary{});
  ASSERT_TRUE(wait_until([&] { return count("monitor_stop") == 1; }));
  EXPECT_EQ(count("monitor_start_line"), 0u);
  finish_last("monitor_stop");
  ASSERT_TRUE(wait_until([&] { return count("monitor_start_line") == 1; }));
  EXPECT_TRUE(unit->summary());
  // The engine saw the summary, then its stop, then the line's start.
  auto at = [&](const std::string& name) {
    return line->calls.index_of(name);
  };
  EXPECT_LT(at("monitor_summary"), at("monitor_stop"));
  EXPECT_LT(at("monitor_stop"), at("monitor_start_line"));
}

// A stop asked while a start is on its way runs after that start on the
// line, so the engine's monitor it started is ended: the start that answers
// afterwards makes no record and polls nothing. Here the line monitor starts
// while a unit's start is still out (nothing stands yet to end first), and
// the unit's monitor, once it stands, is stopped before the line's start
// answers.
TEST_F(LineMonitorSessionTest, AStartAnsweredAfterAStopAskedBehindItTakesNoMonitor) {
  model->monitor_model().start_monitor(2s);
  ASSERT_TRUE(wait_until([&] { return count("monitor_start") == 1; }));
  model->monitor_model().start_line_monitor(2s, false);
  ASSERT_TRUE(wait_until([&] { return count("monitor_start_line") == 1; }));
  answer_last("monitor_start",
              std::make_shared<const findings::snapshot::DiagnosticSnapshot>(snapshot(kUnit)));
  ASSERT_TRUE(wait_until([&] {
    return model->monitor_model().monitor() && model->monitor_model().monitor()->task;
  }));
  model->monitor_model().stop_monitor();
  ASSERT_TRUE(wait_until([&] { return count("monitor_summary") == 1; }));
  answer_last("monitor_summary", tasks::monitor::SessionSummary{});
  ASSERT_TRUE(wait_until([&] { return count("monitor_stop") == 1; }));
  finish_last("monitor_stop");
  EXPECT_LT(line->calls.index_of("monitor_start_line"), line->calls.index_of("monitor_stop"));

  answer_last("monitor_start_line", line_start());
  for (int round = 0; round < 10; ++round) QCoreApplication::processEvents();
  const std::shared_ptr<LineMonitorState> record = model->monitor_model().line_monitor();
  EXPECT_FALSE(record && !record->ended()) << "shown running on a line whose monitor was stopped";
  EXPECT_FALSE(next_poll()) << "a poll of a monitor the line no longer runs";
  EXPECT_EQ(count("monitor_stop"), 1u);
}

TEST_F(LineMonitorSessionTest, WithNoLineNothingStarts) {
  TestAccess::set_selected_uid(*model, std::nullopt);
  TestAccess::set_client(*model, nullptr);
  model->monitor_model().start_line_monitor(2s, false);
  EXPECT_TRUE(line->calls.empty());
  EXPECT_EQ(model->mode(), DetailMode::Report);
}

}  // namespace line_monitor_session_test
}  // namespace veltrix::appmodel::monitor_test
