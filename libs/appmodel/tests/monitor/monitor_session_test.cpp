// A unit's monitor on a fake line: the start, the polls filling the record,
// the stop and its chain, and how they interleave with polls in flight.

#include <qcoro/qcorotask.h>

#include "monitor_fixture.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::monitor_test {
namespace monitor_session_test {

using findings::assess::Severity;
using tasks::poll::DeviceBack;

// Sets the sample and the events only. A test that needs cut, load, ended_load or problems sets
// them on the result before answering with it; std::nullopt stands for a poll that brought no
// sample.
session::MonitorPoll poll_with(std::optional<tasks::poll::LeanSample> sample,
                               std::vector<tasks::poll::LineEvent> events = {}) {
  session::MonitorPoll poll;
  poll.sample = std::move(sample);
  poll.events = std::move(events);
  return poll;
}

using MonitorSessionTest = MonitorFixture;

// Tries the two missing preconditions one after the other. The line's calls are checked once at
// the end, because neither start may leave a trace there, in the current record or in busy.
TEST_F(MonitorSessionTest, WithNoUnitSelectedOrNoLineNothingStarts) {
  TestAccess::set_selected_uid(*model, std::nullopt);
  model->monitor_model().start_monitor(2s);
  // The unit is put back first, so only the missing client can hold up the second start.
  TestAccess::set_selected_uid(*model, std::string(kUnit));
  TestAccess::set_client(*model, nullptr);
  model->monitor_model().start_monitor(2s);
  EXPECT_TRUE(line->calls.empty());
  EXPECT_FALSE(model->monitor_model().monitor());
  EXPECT_FALSE(model->busy());
}

// Each step waits for a poll to be asked, answers it, then waits for the record to change, because
// the answer reaches the record through the event loop and not inside answer_poll.
TEST_F(MonitorSessionTest, PollsFillTheRecordAndACutPollOnlyItsLoad) {
  auto record = started();
  EXPECT_EQ(record->uid(), kUnit);
  EXPECT_TRUE(record->running());
  EXPECT_FALSE(model->busy());
  EXPECT_EQ(model->readings().snapshots().at(kUnit),
            record->baseline());                                 // the unit's latest reading
  EXPECT_EQ(count("monitor_poll"), 0u);                          // not before the pause

  ASSERT_TRUE(next_poll());
  answer_poll(poll_with(sample(1'002'000), {line_event(kUnit, DeviceBack{})}));
  ASSERT_TRUE(wait_until([&] { return record->polls() == 1; }));
  EXPECT_EQ(record->history().size(), 1u);
  EXPECT_EQ(record->events().size(), 1u);
  EXPECT_TRUE(record->latest());

  // A whole poll without a sample clears latest; a cut poll carrying a load
  // and an ended run changes nothing but those.
  ASSERT_TRUE(next_poll());
  // The poll still counts without a sample: polls goes from 1 to 2 while history stays at one
  // entry.
  answer_poll(poll_with(std::nullopt));
  ASSERT_TRUE(wait_until([&] { return record->polls() == 2; }));
  EXPECT_FALSE(record->latest());
  ASSERT_TRUE(next_poll());
  // The cut poll brings a sample and an event on purpose, so the unchanged counts below show that
  // they were left out and not merely absent.
  session::MonitorPoll cut = poll_with(sample(1'006'000), {line_event(kUnit, DeviceBack{})});
  cut.cut = true;
  cut.load = hold(1'005'000);
  cut.ended_load = report(1'003'000, 1'004'000);
  answer_poll(cut);
  // The wait is on the load, because polls stays at 2 and so cannot tell when the cut poll has
  // been handled.
  ASSERT_TRUE(wait_until([&] { return record->load().has_value(); }));
  EXPECT_EQ(record->polls(), 2);
  EXPECT_EQ(record->history().size(), 1u);
  EXPECT_EQ(record->events().size(), 1u);
  // The ended run shows up twice, as an entry in the record's loads and as the model's
  // load_result, while the run still in progress keeps under_load true.
  EXPECT_EQ(record->loads(), std::vector{*cut.ended_load});
  EXPECT_EQ(model->monitor_model().load_result(), cut.ended_load);
  EXPECT_TRUE(model->monitor_model().under_load());
  EXPECT_EQ(platform->taken, 1);

  // The interval is read before every pause.
  ASSERT_TRUE(next_poll());
  TestAccess::set_interval(*record, 5s);
  answer_poll(poll_with(sample(1'008'000)));
  ASSERT_TRUE(wait_until([&] { return record->polls() == 3; }));
  // The interval was changed while the poll was in flight, yet it rules the very next pause:
  // nothing is due after 2 s, and the further 3 s complete the new 5 s.
  EXPECT_FALSE(next_poll(2s));
  EXPECT_TRUE(next_poll(3s));
}

// The stop comes while a poll is unanswered. The record ends and drops its task at once, but busy
// lasts until the chain of summary and engine stop is through.
TEST_F(MonitorSessionTest, APollAnsweredAfterTheStopLandsInTheEndedRecord) {
  auto record = started();
  ASSERT_TRUE(next_poll());
  model->monitor_model().stop_monitor();
  EXPECT_TRUE(record->ended());
  EXPECT_FALSE(record->running());
  EXPECT_FALSE(record->task);
  EXPECT_TRUE(model->busy());
  EXPECT_EQ(count("cancel_poll"), 1u);

  // The late answer is still written, although the record has already ended: both polls and
  // history go to 1.
  answer_poll(poll_with(sample(1'002'000)));
  ASSERT_TRUE(wait_until([&] { return record->polls() == 1; }));
  EXPECT_EQ(record->history().size(), 1u);

  tasks::monitor::SessionSummary summary;
  summary.polls = 1;
  ASSERT_TRUE(wait_until([&] { return count("monitor_summary") == 1; }));
  answer_last("monitor_summary", summary);
  ASSERT_TRUE(wait_until([&] { return count("monitor_stop") == 1; }));
  // The summary is in the record by the time the engine is asked to stop, so it does not depend on
  // how that last call turns out.
  EXPECT_EQ(record->summary(), summary);
  EXPECT_TRUE(model->busy());  // until the engine's monitor stopped
  finish_last("monitor_stop");
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  EXPECT_FALSE(next_poll());  // the loop ended
  // No load was present, so the chain went without a load stop.
  EXPECT_FALSE(line->last("monitor_load_stop"));
}

TEST_F(MonitorSessionTest, AStartWaitsForTheStopBeforeIt) {
  started();
  model->monitor_model().stop_monitor();
  ASSERT_TRUE(wait_until([&] { return count("monitor_summary") == 1; }));
  // Another unit is selected so that the argument of the second monitor_start, checked below,
  // shows which start it came from.
  TestAccess::set_selected_uid(*model, std::string(kOther));
  model->monitor_model().start_monitor(2s);
  // Gives the second start a chance to run; one that did not wait for the stop would raise the
  // count to 2 here.
  QCoreApplication::processEvents();
  EXPECT_EQ(count("monitor_start"), 1u);  // only the first

  fail_last("monitor_summary", "no monitoring session");  // a failed summary is no error
  ASSERT_TRUE(wait_until([&] { return count("monitor_stop") == 1; }));
  EXPECT_EQ(count("monitor_start"), 1u);
  finish_last("monitor_stop");
  ASSERT_TRUE(wait_until([&] { return count("monitor_start") == 2; }));
  EXPECT_EQ(std::get<0>(last("monitor_start").arguments<std::string>()), kOther);
  // monitor() is the new record by now, so it has no summary of its own yet.
  EXPECT_FALSE(model->monitor_model().monitor()->summary());
  EXPECT_FALSE(model->error_message());
}

TEST_F(MonitorSessionTest, ASecondStopFindsNothingToStop) {
  started();
  model->monitor_model().stop_monitor();
  auto stopping = model->monitor_model().monitor_stopping();
  // Counted after the first stop has made its calls, so any further call belongs to the second
  // one.
  std::size_t calls = line->calls.size();
  model->monitor_model().stop_monitor();
  EXPECT_EQ(line->calls.size(), calls);
  // The same stopping object has to remain, since a later start waits on it; replacing it would
  // let that start run before the first stop is done.
  EXPECT_EQ(model->monitor_model().monitor_stopping(), stopping);
}

// Not running and ended are two different states: a failed poll brings the first, and only
// stop_monitor brings the second.
TEST_F(MonitorSessionTest, AFailedPollDuringALoadStopsTheRunOnceAndLeavesTheRecordOpen) {
  auto record = started();
  ASSERT_TRUE(next_poll());
  session::MonitorPoll loaded = poll_with(sample(1'002'000));
  loaded.load = hold(1'001'000);
  answer_poll(loaded);
  ASSERT_TRUE(wait_until([&] { return model->monitor_model().under_load(); }));

  ASSERT_TRUE(next_poll());
  // The failure of the poll itself makes the model stop the load, without any call to
  // stop_monitor. The poll's message is the one that stays as the error.
  fail_last("monitor_poll", "the unit stopped answering");
  ASSERT_TRUE(wait_until([&] { return count("monitor_load_stop") == 1; }));
  auto ended = report(1'001'000, 1'004'000);
  // The report of the load stop closes the run: the span from 1'001'000 to 1'004'000 becomes the
  // sole entry in loads and also the load_result.
  answer_last("monitor_load_stop", std::optional(ended));
  ASSERT_TRUE(wait_until([&] { return !record->running(); }));
  EXPECT_FALSE(record->ended());
  EXPECT_FALSE(model->monitor_model().under_load());
  EXPECT_EQ(record->loads(), std::vector{ended});
  EXPECT_EQ(model->monitor_model().load_result(), ended);
  EXPECT_EQ(model->error_message(), "the unit stopped answering");
  EXPECT_EQ(platform->taken, 1);
  EXPECT_EQ(platform->released, 1);
  EXPECT_FALSE(next_poll());
  // Checked again after the wait for another poll, so a repeated load stop would have had time to
  // appear.
  EXPECT_EQ(count("monitor_load_stop"), 1u);

  // The failed record is still active: its stop fetches the summary.
  model->monitor_model().stop_monitor();
  EXPECT_TRUE(record->ended());
  ASSERT_TRUE(wait_until([&] { return count("monitor_summary") == 1; }));
}

// Both passes run on the same fixture. Whether the load stop fails or returns no report, the load
// is cleared, no run is added to loads, and the chain goes on to the summary and the engine stop.
TEST_F(MonitorSessionTest, StoppingDuringALoadClearsItWhateverTheEngineSays) {
  for (bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "the load stop fails" : "no report");
    auto record = started();
    ASSERT_TRUE(next_poll());
    session::MonitorPoll loaded = poll_with(sample(1'002'000));
    loaded.load = hold(1'001'000);
    answer_poll(loaded);
    ASSERT_TRUE(wait_until([&] { return model->monitor_model().under_load(); }));

    model->monitor_model().stop_monitor();
    ASSERT_TRUE(wait_until([&] { return line->last("monitor_load_stop") != nullptr; }));
    if (refused)
      fail_last("monitor_load_stop", "refused");
    else
      answer_last("monitor_load_stop", std::optional<tasks::load::LoadReport>());
    ASSERT_TRUE(wait_until([&] { return !model->monitor_model().under_load(); }));
    EXPECT_TRUE(record->loads().empty());
    EXPECT_FALSE(model->monitor_model().load_result());
    ASSERT_TRUE(wait_until([&] { return count("monitor_summary") == 1; }));
    answer_last("monitor_summary", tasks::monitor::SessionSummary{});
    ASSERT_TRUE(wait_until([&] { return count("monitor_stop") == 1; }));
    finish_last("monitor_stop");
    ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
    // The refused load stop is swallowed too: neither pass leaves an error message.
    EXPECT_FALSE(model->error_message());
    // Emptied so that the next pass's waits for a first summary and a first stop cannot be met by
    // the calls of this pass.
    line->calls.clear();
    line->asked.clear();
  }
  // The platform's counters run on across the passes, one take and one release in each, which
  // makes two of both.
  EXPECT_EQ(platform->taken, 2);
  EXPECT_EQ(platform->released, 2);
}

// A stop in mid-call as its line goes, whichever of its calls the line
// never answers: the stop ends with the line and gives busy back, so the
// next start, which waits for it, is not held. Let go, the line is asked
// once more to end its monitor (and with it the load run); released to
// quit, it is asked nothing more (the engine's release ends the monitor).
TEST_F(MonitorSessionTest, AStopWaitingOnALineThatGoesEndsWithIt) {
  // Six combinations: each of the three calls a stop can wait on, with the line either let go or
  // released to quit.
  for (const char* waits : {"monitor_load_stop", "monitor_summary", "monitor_stop"})
    for (bool quitting : {false, true}) {
      SCOPED_TRACE(std::string(waits) + (quitting ? ", released to quit" : ", let go"));
      // The fixture is taken down and set up again by hand, with a new fake line in between, so
      // each combination starts without the calls of the one before.
      TearDown();
      line = std::make_shared<testing::FakeLineClient>();
      SetUp();
      started();
      // Steers the stop to the call it should hang on. The load stop is asked only under load, so
      // a poll brings one first; to reach monitor_stop the summary gets its answer in advance; for
      // monitor_summary nothing is needed, as it is the first call left unanswered.
      if (std::string(waits) == "monitor_load_stop") {
        ASSERT_TRUE(next_poll());
        session::MonitorPoll loaded;
        loaded.load = hold(1'001'000);
        answer_poll(loaded);
        ASSERT_TRUE(wait_until([&] { return model->monitor_model().under_load(); }));
      } else if (std::string(waits) == "monitor_stop") {
        line->answer("monitor_summary", tasks::monitor::SessionSummary{});
      }
      model->monitor_model().stop_monitor();
      ASSERT_TRUE(wait_until([&] { return line->last(waits) != nullptr; }));
      ASSERT_TRUE(model->busy());
      // Marks the place in the list once the stop is already waiting, so that everything beyond it
      // was asked after the line began to go.
      const std::size_t asked = line->asked.size();

      bool released = false;
      // The lambda is kept in a named local because the coroutine reaches model and released
      // through its captures, and it may still be suspended when quit() returns.
      auto quit = [&]() -> QCoro::Task<> {
        co_await model->connect_model().release_line_for_quit();
        released = true;
      };
      if (quitting) {
        quit();
        ASSERT_TRUE(wait_until([&] { return released; }));
      } else {
        model->connect_model().disconnect();
      }
      ASSERT_TRUE(wait_until([&] { return !model->busy(); })) << "the stop still waits";
      // The stopping object outlives the stop. Its finished done() is what lets a following start
      // proceed.
      ASSERT_TRUE(model->monitor_model().monitor_stopping());
      EXPECT_TRUE(model->monitor_model().monitor_stopping()->done().isFinished());
      // What the monitor asked since (the assistant server stops with the line too).
      std::vector<std::string> since;
      // Only names with the monitor_ prefix count, so other services closing along with the line
      // do not disturb the comparison.
      for (std::size_t i = asked; i < line->asked.size(); ++i)
        if (line->asked[i].name.starts_with("monitor_")) since.push_back(line->asked[i].name);
      if (quitting)
        EXPECT_TRUE(since.empty()) << "asked of a line released to quit: " << since.front();
      else
        EXPECT_EQ(since, std::vector<std::string>{"monitor_stop"});
      EXPECT_FALSE(model->error_message());
    }
}

TEST_F(MonitorSessionTest, WithoutALineTheStopOnlyEndsTheRecord) {
  auto record = started();
  TestAccess::set_client(*model, nullptr);
  // The model and its monitor model each have a client set, so both are cleared to leave the stop
  // without a line.
  TestAccess::set_monitor_client(model->monitor_model(), nullptr);
  // Drops the calls made by the start, so an empty list below means that the stop asked nothing.
  line->calls.clear();
  model->monitor_model().stop_monitor();
  EXPECT_TRUE(record->ended());
  EXPECT_TRUE(line->calls.empty());
  EXPECT_FALSE(model->busy());
  EXPECT_FALSE(model->monitor_model().monitor_stopping());
}

// A start while a monitor runs first stops that monitor, then asks for the new one. When the new
// one is refused, monitor() still returns the old record, now ended, instead of nothing.
TEST_F(MonitorSessionTest, AFailedStartKeepsThePreviousRecord) {
  auto first = started();
  // Both answers are laid down beforehand, so the first monitor's stop chain runs through and only
  // the second monitor_start is left for the test to fail.
  line->answer("monitor_summary", tasks::monitor::SessionSummary{});
  line->answer("monitor_stop");
  model->monitor_model().start_monitor(2s);
  ASSERT_TRUE(wait_until([&] { return count("monitor_start") == 2; }));
  fail_last("monitor_start", "a load test runs on one fixture");
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  EXPECT_EQ(model->monitor_model().monitor(), first);
  EXPECT_TRUE(first->ended());
  EXPECT_EQ(model->error_message(), "a load test runs on one fixture");
}

// The unit's folder removed under the monitor: the engine's poll says the
// record went with it, and the model says so while the monitor goes on to
// its summary; said once, at the poll that found it.
TEST_F(MonitorSessionTest, ARecordGoneWithItsFolderIsSaidAndTheMonitorGoesOn) {
  auto record = started();
  ASSERT_TRUE(next_poll());
  // The poll has a sample beside its problem, so it counts as a normal poll and the wait on polls
  // works.
  session::MonitorPoll gone = poll_with(sample(1'002'000));
  gone.problems.emplace_back(text::Message("watch-record-gone")
                                 .arg("uid", std::string(kUnit))
                                 .arg("folder", "/home/tech/Veltrix/7FF0-00000002")
                                 .arg("file", "20240102T030405Z-monitor.jsonl"),
                             text::Locale());
  answer_poll(gone);
  ASSERT_TRUE(wait_until([&] { return record->polls() == 1; }));
  ASSERT_TRUE(model->error_message());
  // The message must match the problem's own text exactly; the two searches after it make sure
  // that this text really names the folder and the file.
  EXPECT_EQ(*model->error_message(), gone.problems.front().text());
  EXPECT_NE(model->error_message()->find("/home/tech/Veltrix/7FF0-00000002"), std::string::npos)
      << *model->error_message();
  EXPECT_NE(model->error_message()->find("20240102T030405Z-monitor.jsonl"), std::string::npos);
  EXPECT_TRUE(record->running());

  // Cleared by hand, so that a second report of the same loss at the next poll would be seen.
  TestAccess::set_error_message(*model, std::nullopt);
  ASSERT_TRUE(next_poll());
  answer_poll(poll_with(sample(1'004'000)));
  ASSERT_TRUE(wait_until([&] { return record->polls() == 2; }));
  EXPECT_FALSE(model->error_message());

  // The stop still goes through its usual chain after the loss, and the summary reaches the
  // record.
  model->monitor_model().stop_monitor();
  tasks::monitor::SessionSummary summary;
  summary.polls = 2;
  ASSERT_TRUE(wait_until([&] { return count("monitor_summary") == 1; }));
  answer_last("monitor_summary", summary);
  ASSERT_TRUE(wait_until([&] { return count("monitor_stop") == 1; }));
  EXPECT_EQ(record->summary(), summary);
}

}  // namespace monitor_session_test
}  // namespace veltrix::appmodel::monitor_test
