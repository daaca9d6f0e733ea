// Live tasks on the simulated bench, read through the task helpers: a
// monitor whose sensor moves into warning, a short load test, a channel walk
// of the dimmer, a DMX hold, an identify walk, a finish with a new lamp, a
// cleared complaint, a repair sheet and a page of the wire log.
#include <gtest/gtest.h>

#include <algorithm>

#include "sim_bench.hpp"
#include "veltrix/client/tasks/channel_walk.hpp"
#include "veltrix/client/tasks/counter_reset.hpp"
#include "veltrix/client/tasks/hold_report.hpp"
#include "veltrix/client/tasks/load_report.hpp"
#include "veltrix/client/tasks/monitor_event.hpp"
#include "veltrix/client/tasks/monitor_history.hpp"
#include "veltrix/client/tasks/repair_note.hpp"
#include "veltrix/client/tasks/repair_sheet.hpp"
#include "veltrix/client/tasks/sensor_key.hpp"
#include "veltrix/client/tasks/wire_view.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::client {
namespace bench_tasks_test {

namespace monitor = tasks::monitor;
using checks::kAura;
using checks::kDimmer;
using checks::kRack;
using findings::assess::Severity;

// A change of severity is a difference between two readings, so the first poll has to come before
// the sensor is heated.
TEST(BenchTasks, AMonitorOfTwoPollsSeesASensorMoveIntoWarning) {
  checks::SimBench bench;
  const auto baseline = bench.line->monitor_start(kAura);
  const auto first = bench.line->monitor_poll();
  ASSERT_TRUE(first.sample);
  // The head heats past its normal range.
  auto& head = bench.unit(kAura).sensors[0];
  // With the drift at 0 the value set here is what the next poll reads.
  head.drift = 0;
  head.value = 78;
  // The fake clock is moved by hand, so the two seconds between the polls cost no real time.
  bench.clock->advance(std::chrono::seconds(2));
  const auto second = bench.line->monitor_poll();
  ASSERT_TRUE(second.sample);

  // The cast presents the delta as the variant that holds_alternative can ask for its kind.
  const auto moved = std::find_if(second.events.begin(), second.events.end(), [](const veltrix::tasks::poll::LineEvent& e) {
    return std::holds_alternative<veltrix::tasks::poll::SensorSeverityChanged>(
        static_cast<const veltrix::tasks::poll::DeltaKinds&>(e.event.delta));
  });
  // The event is dereferenced below, so the test must stop here if it was not found.
  ASSERT_NE(moved, second.events.end());
  EXPECT_EQ(moved->uid, kAura);
  EXPECT_EQ(severity(*moved), Severity::Warning);
  EXPECT_EQ(severity(moved->event), Severity::Warning);
  // A severity change carries no status message, which shows as a null pointer and not as an empty
  // entry.
  EXPECT_EQ(status_entry(moved->event), nullptr);
  EXPECT_EQ(message(moved->event).id(), moved->event.id);
  // A copy has the same id, so the id comes from the event's contents and not from where it is
  // stored.
  EXPECT_EQ(id(*moved), id(veltrix::tasks::poll::LineEvent(*moved)));

  // The samples go in oldest first, and the reading expected below is the one from the second,
  // heated sample.
  const std::vector<veltrix::tasks::poll::LeanSample> history = {*first.sample, *second.sample};
  const auto reading = last_reading(history, 0, 0);
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->severity, Severity::Warning);
  // The id is sub-device * 256 + sensor number, so sensor 0 of the root gives 0.
  EXPECT_EQ(id(*reading), 0);

  const auto summary = bench.line->monitor_summary();
  ASSERT_FALSE(summary.sensors.empty());
  for (const auto& stats : summary.sensors) {
    EXPECT_EQ(display_name(stats), stats.name);  // the moving head's sensors are all on its root
    EXPECT_EQ(id(stats), stats.number);
  }
  EXPECT_EQ(summary.worst, Severity::Warning);
  bench.line->monitor_stop();
  EXPECT_EQ(baseline.uid, kAura);
}

TEST(BenchTasks, TheRacksModuleSensorsAreNamedByModule) {
  checks::SimBench bench;
  bench.line->monitor_start(kRack);
  (void)bench.line->monitor_poll();
  const auto summary = bench.line->monitor_summary();
  const auto module = std::find_if(summary.sensors.begin(), summary.sensors.end(),
                                   [](const monitor::SensorStats& s) { return s.sub_device == 3; });
  ASSERT_NE(module, summary.sensors.end());
  // A sensor on a module gets the module's number in front of its name, which keeps modules with
  // equally named sensors apart.
  EXPECT_EQ(display_name(*module), "#3 " + module->name);
  // Sensor numbers fit one byte, so ids of different modules cannot meet: sensor 2 of module 3 is
  // 770, and module 4 begins at 1024.
  EXPECT_EQ(id(*module), 3 * 256 + module->number);
  bench.line->monitor_stop();
}

TEST(BenchTasks, AShortLoadTestIsKeyedByItsStart) {
  checks::SimBench bench;
  bench.line->monitor_start(kAura);
  tasks::load::LoadRequest request;
  request.level = 255;
  request.seconds = 1;
  const auto hold = bench.line->monitor_load_start(request);
  EXPECT_FALSE(is_zero(hold.hold));
  // Half of the requested second, so by the request alone the test would still be running.
  bench.clock->advance(std::chrono::milliseconds(500));
  // The hold's timer runs on the fake clock and may end the test at once: its
  // report then comes with a poll rather than with the stop.
  const auto poll = bench.line->monitor_poll();
  // The stop returns no report when the test has already ended. The poll is therefore made before
  // it and its result kept as the second place to look.
  auto report = bench.line->monitor_load_stop();
  if (!report) report = poll.ended_load;
  ASSERT_TRUE(report);
  EXPECT_EQ(id(*report), report->started_ms);
  // The start time told when the hold began is also the report's id, which lets a report be
  // matched to its hold.
  EXPECT_EQ(report->started_ms, hold.started_ms);
  ASSERT_FALSE(report->movements.empty());
  for (const auto& movement : report->movements) {
    EXPECT_EQ(display_name(movement), movement.name);
    EXPECT_EQ(id(movement), movement.number);
  }
  bench.line->monitor_stop();
}

TEST(BenchTasks, AChannelWalkOfTheDimmer) {
  checks::SimBench bench;
  const auto snapshot = bench.line->snapshot(kDimmer);
  // The plan is made from a snapshot of the same unit, so that has to be read first.
  const auto plan = bench.line->channel_walk_start(*snapshot, false);
  const auto shown = walked(plan);
  ASSERT_FALSE(shown.empty());
  // Given a plan, walked returns the channels to show; given one channel, it says whether that
  // channel belongs to the walk.
  for (const auto& channel : shown) EXPECT_TRUE(walked(channel));

  const auto view = bench.line->channel_walk_show(shown[0].channel, 2);
  EXPECT_EQ(id(view.channel), shown[0].channel);
  EXPECT_FALSE(is_zero(view.hold));  // full on the walked channel
  for (const auto& held : view.hold.channels) EXPECT_EQ(id(held), held.channel);
  // Only this one channel gets a verdict. The finished record below still has as many channels as
  // were shown, so a channel without a verdict is not dropped.
  bench.line->channel_walk_mark(shown[0].channel, tasks::walk::Verdict::Pass, std::nullopt);

  const auto record = bench.line->channel_walk_finish();
  ASSERT_TRUE(record);
  ASSERT_EQ(record->channels.size(), shown.size());
  // The record keeps the order of the walk, which is why the two lists can be compared index by
  // index.
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(id(record->channels[i]), id(shown[i]));
}

TEST(BenchTasks, ADmxHoldAtZeroAndUp) {
  checks::SimBench bench;
  tasks::output::HoldPlan plan;
  plan.fixture = kDimmer;
  plan.all = 0;
  EXPECT_TRUE(is_zero(bench.line->hold_dmx(plan)));
  // The wire log's row of that frame lists no channel, which is not the same
  // as a row that lists none because it is no hold at all.
  const auto page = bench.line->wire_log_view({.offset = std::nullopt, .limit = 50, .notable_only = false});
  // The search runs backwards to find the latest hold on the page, so its result must be compared
  // with rend and not with end.
  const auto zero = std::find_if(page.rows.rbegin(), page.rows.rend(), [](const state::wire::WireRow& row) {
    return row.kind == rdm::wire::Kind::DmxHold;
  });
  ASSERT_NE(zero, page.rows.rend());
  // The levels are present but empty here, while the rows checked below have no list at all.
  EXPECT_EQ(zero->dmx, std::vector<state::wire::WireDmxLevel>{});
  EXPECT_EQ(zero->dmx_active, 0);
  for (const auto& row : page.rows)
    if (row.kind != rdm::wire::Kind::DmxHold) {
      EXPECT_FALSE(row.dmx) << row.number;
    }
  // The plan is used again with everything at 0 except channel 2. The report lists the channels
  // that are up, hence one entry.
  plan.levels = {{2, 200}};
  const auto up = bench.line->hold_dmx(plan);
  ASSERT_EQ(up.channels.size(), 1u);
  EXPECT_FALSE(is_zero(up));
  EXPECT_EQ(id(up.channels[0]), up.channels[0].channel);
  // The fixture's own channel number is the one the plan was written in. The id above uses the
  // other number, channel.
  EXPECT_EQ(up.channels[0].fixture_channel, 2);
  (void)bench.line->stop_dmx();
}

TEST(BenchTasks, AnIdentifyWalkEndsWithNothingLit) {
  checks::SimBench bench;
  bench.line->identify_walk_start({kDimmer.to_string(), kRack.to_string()});
  // Each step lights the next unit of the list, and positions count from 1.
  const auto first = bench.line->identify_walk_step();
  EXPECT_EQ(first.lit, kDimmer);
  EXPECT_EQ(first.position, 1u);
  EXPECT_EQ(first.count, 2u);
  (void)bench.line->identify_walk_step();
  // The third step goes past the last of the two units: nothing is lit, and position 0 says so,
  // since a lit unit has at least 1.
  const auto end = bench.line->identify_walk_step();
  EXPECT_FALSE(end.lit);
  EXPECT_EQ(end.position, 0u);
}

TEST(BenchTasks, AFinishWithANewLampAClearedComplaintAndTheSheet) {
  // Declared before the bench, so it is destroyed after it and the folder outlasts the session
  // that files into it.
  testing::TempDir store;
  checks::SimBench bench;
  // The bench starts without a captures folder and files nothing. The notes and the sheet below
  // need what is filed, so the folder is set before the first snapshot.
  bench.line->set_captures_dir(store.path().string());
  const auto opening = bench.line->snapshot(kAura);
  (void)bench.line->set_complaint(kAura, opening->taken_at_unix_ms, {findings::symptom::Symptom::Overheats});
  // The second on the clock gives the two notes different times of writing.
  bench.clock->advance(std::chrono::seconds(1));
  // The customer calls back: it was the venue's fault. The complaint is cleared.
  (void)bench.line->set_complaint(kAura, opening->taken_at_unix_ms, {});
  const auto notes = bench.line->notes(kAura);
  // Clearing a complaint adds a note and leaves the first one in place. An empty list of symptoms
  // is what makes the second a clearing, and the complaint in force is then empty.
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(complaint_change(notes[0].note), ComplaintChange::Set);
  EXPECT_EQ(complaint_change(notes[1].note), ComplaintChange::Cleared);
  EXPECT_TRUE(bench.line->complaint(kAura).empty());
  EXPECT_EQ(written_at(notes[1].note), unix_moment(notes[1].note.written_at_unix_ms));

  bench.clock->advance(std::chrono::minutes(5));
  const auto finish = bench.line->finish_repair(kAura, true, false, "New lamp fitted");
  std::vector<std::string> titles;
  for (const auto& reset : finish.reset) titles.push_back(title(reset));
  // The titles are compared as a whole list, so an additional counter or a different order fails
  // too.
  EXPECT_EQ(titles, (std::vector<std::string>{"Lamp hours", "Lamp strikes"}));

  const auto sheet = bench.line->repair_sheet(kAura, "Bench & Co");
  EXPECT_TRUE(sheet.finished);
  EXPECT_EQ(written_at(sheet), unix_moment(sheet.written_at_unix_ms));
  // By now two complaint notes and the finish's note have been written, and the sheet carries the
  // last of them.
  EXPECT_EQ(sheet.notes.size(), 1u);  // the finish's note; the complaint notes are left out
}

TEST(BenchTasks, APageOfTheWireLog) {
  checks::SimBench bench;
  (void)bench.line->snapshot(kDimmer);
  const auto newest = bench.line->wire_log_view({.offset = std::nullopt, .limit = 10, .notable_only = false});
  // More than 20 rows are needed for the middle page below: it covers rows 10 to 19, and has_newer
  // holds only if at least one row follows.
  ASSERT_GT(newest.matched, 20u);
  EXPECT_TRUE(has_older(newest));
  EXPECT_FALSE(has_newer(newest));
  // Offsets count from the oldest row, so 0 is the far end of the log from the page above, which
  // gave no offset.
  const auto first = bench.line->wire_log_view({.offset = 0, .limit = 10, .notable_only = false});
  EXPECT_FALSE(has_older(first));
  EXPECT_TRUE(has_newer(first));
  const auto middle = bench.line->wire_log_view({.offset = 10, .limit = 10, .notable_only = false});
  EXPECT_TRUE(has_older(middle) && has_newer(middle));

  // The clock has not been advanced in this test, so the log starts at the fake clock's starting
  // moment.
  EXPECT_EQ(started_at(first.header), unix_moment(testing::FakeClock::kStartUnixMs));
  ASSERT_FALSE(first.rows.empty());
  for (const auto& row : first.rows) {
    EXPECT_EQ(id(row), row.number);
    // A row need not have a decoded request, and the label is checked only where there is one.
    if (row.request_packet) {
      EXPECT_FALSE(pid_label(*row.request_packet).empty());
    }
    const std::string bytes = spaced_hex(row.request);
    // Two digits a byte with one space between bytes make 3n - 1 characters: 4 bytes give 11. The
    // empty request is handled apart because 0 * 3 - 1 would wrap around in an unsigned size.
    EXPECT_EQ(bytes.size(), row.request.empty() ? 0 : row.request.size() * 3 - 1);
  }
}

}  // namespace bench_tasks_test
}  // namespace veltrix::client
