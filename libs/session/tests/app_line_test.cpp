// The assistant's line over the technician's session on the simulated
// bench: its place, the refusals of a load in their order, a drive the
// technician stops, scans handed to the application, and watches that start,
// attach to or are taken over by the technician's monitor.
#include "veltrix/session/app_line.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "scripted_line.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace app_line_test {

namespace fs = std::filesystem;
namespace load = tasks::load;
namespace watch = tasks::watch;

// The tests lean on how these two units differ on the simulated bench: this one can be swept,
// while kDimmer lists no personalities and its sweep is refused.
const rdm::Uid kAura = *rdm::Uid::parse("4D50:0A1B2C3D");
const rdm::Uid kDimmer = *rdm::Uid::parse("7FF1:00000042");

// The fake clock lets holds and watches of many seconds pass without a real wait. Tests that pass
// a store declare their TempDir before the session, so the directory outlives it.
std::shared_ptr<Session> bench(const std::optional<fs::path>& store = std::nullopt) {
  auto line = Session::simulated(std::make_shared<testing::FakeClock>());
  line->set_captures_dir(store ? std::optional<std::string>(store->string()) : std::nullopt);
  return line;
}

// Joins the ids, not the wording, so one comparison checks which notes came, how many and in what
// order. No notes give an empty string, one gives "watch-attached;".
std::string texts(const std::vector<text::Sentence>& sentences) {
  std::string out;
  for (const auto& s : sentences) out += s.id() + ";";
  return out;
}

TEST(AppLine, DescribesItsPlace) {
  EXPECT_EQ(bench()->app_line()->describe(), "the widget Veltrix is connected to");
  EXPECT_FALSE(bench()->app_line()->universe());
  EXPECT_TRUE(bench()->app_line()->can_drive());
  for (const auto& node :
       {std::optional<std::string>(), std::optional<std::string>("node 10.0.0.7 port 2")}) {
    auto transport = std::make_unique<checks::ScriptedLine>();
    // Must be set before the transport is moved into the session. The parts 0, 0 and 5 make the
    // port address 0 * 256 + 0 * 16 + 5 = 5, which is the universe expected below.
    transport->port_address = rdm::PortAddress::from_parts(0, 0, 5);
    auto line =
        Session::on_line(std::move(transport), 1, kSimulatedManufacturer, true, std::nullopt, node,
                         Settings::fresh(true), std::make_shared<testing::FakeClock>());
    auto app = line->app_line();
    EXPECT_EQ(app->describe(),
              node ? "universe 5 (0:0:5) on " + *node : std::string("universe 5 (0:0:5)"));
    EXPECT_EQ(app->universe(), 5);
    EXPECT_FALSE(app->can_drive());
    // A rig line is refused before anything else, a unit left alone included.
    line->set_chosen({kAura}, false);
    load::LoadRequest request;
    request.uid = kAura;
    EXPECT_EQ(app->load(request, {}).error(), kArtNetDrive);
  }
}

// State builds up from step to step on one session, so the order of the table matters. The levels
// held in the fourth step are still held in the fifth, which shows that a closing session is
// reported ahead of held levels.
TEST(AppLine, LoadRefusalsInTheirOrder) {
  auto line = bench();
  auto app = line->app_line();
  struct Step {
    std::function<void()> set;  // the state added before the call
    // Empty for a request that names no unit, which is the first refusal tried.
    std::optional<rdm::Uid> uid;
    std::string refused;
  };
  // The steps capture the session by reference and run only inside the loop below, while it is
  // still alive.
  const std::vector<Step> steps = {
      {[] {}, std::nullopt, kNameTheUnit},
      {[&] { line->set_chosen({kDimmer}, false); }, kDimmer,
       "The technician has left 7FF1:00000042 alone"},
      {[&] { (void)line->monitor_start(kAura); }, kAura,
       driving_while_watching(std::vector{kAura})},
      {[&] {
         // The monitor of the step before has to end first, or its refusal could answer in place
         // of the one for held levels.
         line->monitor_stop();
         tasks::output::HoldPlan plan;
         plan.all = 10;
         plan.slots = 8;
         (void)line->hold_dmx(plan);
       },
       kAura, kHeldLevels},
      {[&] { line->core().released->store(true); }, kAura, kClosing},
  };
  for (const auto& step : steps) {
    step.set();
    load::LoadRequest request;
    request.uid = step.uid;
    auto answer = app->load(request, {});
    ASSERT_FALSE(answer);
    // Compares only the start of the message, since the left-alone sentence goes on after the
    // words given in the table.
    EXPECT_EQ(answer.error().rfind(step.refused, 0), 0u) << answer.error();
    EXPECT_FALSE(line->agent_drive_active());  // the claim went with the call
  }
}

// Covers both moments a Stop can arrive: with a claim open but no output yet, where the load is
// refused, and during the hold, where the load succeeds with a shortened report.
TEST(AppLine, StopBeforeTheDriveAndStopDuringIt) {
  testing::TempDir store;
  auto line = bench(store.path());
  auto app = line->app_line();
  load::LoadRequest request;
  request.uid = kAura;
  request.seconds = 30;

  // A Stop pressed while the claim is open but before the drive begins.
  {
    // Stands in for a drive that has claimed the line and not begun. It uses the session's own
    // lock and claims, so the load below joins the same stop.
    DriveClaim other(line->core().drive_claims_lock, line->core().drive_claims);
    line->cancel_agent_drive();
    // Stop only raises the flag; the claim stays open until its owner goes out of scope.
    EXPECT_TRUE(line->agent_drive_active());
    EXPECT_EQ(app->load(request, {}).error(), kStoppedBefore);
  }
  EXPECT_FALSE(line->agent_drive_active());

  // The next drive gets a fresh flag; Stop during the hold ends it with a note.
  int asked = 0;
  bool active = false;
  auto report = app->load(request, [&] {
    // The third call falls within the hold. The callback still returns false, so what ends the
    // drive is the technician's Stop and not a cancellation by the caller.
    if (++asked == 3) {
      active = line->agent_drive_active();
      line->cancel_agent_drive();
    }
    return false;
  });
  ASSERT_TRUE(report) << report.error();
  EXPECT_TRUE(active);
  EXPECT_FALSE(line->agent_drive_active());
  EXPECT_LT(report->held_s, 30.0);
  ASSERT_FALSE(report->notes.empty());
  EXPECT_EQ(report->notes.back().id(), "load-stopped-by-technician");
  // A stopped hold must also leave the transport with no levels held, not just return early.
  EXPECT_FALSE(line->core().hold_controller()->transport().held_dmx());
  line->cancel_agent_drive();  // no drive: nothing happens
  EXPECT_FALSE(line->agent_drive_active());
}

TEST(AppLine, SweepRefusedWhileWatchingThenRun) {
  auto line = bench();
  auto app = line->app_line();
  tasks::sweep::SweepRequest request;
  request.uid = kDimmer;  // lists no personalities: the sweep's own sentence
  EXPECT_EQ(app->sweep(request, {}).error(),
            "7FF1:00000042 does not list its personalities, so there is nothing to sweep.");
  // Moves to a unit that can be swept, so that the monitor is the only reason left to refuse.
  request.uid = kAura;
  (void)line->monitor_start(kDimmer);
  // The monitor is on the other unit, yet the sweep is refused: watching one unit blocks driving
  // another, and the message names the watched one.
  EXPECT_EQ(app->sweep(request, {}).error(), driving_while_watching(std::vector{kDimmer}));
  line->monitor_stop();
  auto record = app->sweep(request, {});
  ASSERT_TRUE(record) << record.error();
  EXPECT_FALSE(line->agent_drive_active());
  EXPECT_FALSE(line->core().hold_controller()->transport().held_dmx());
}

TEST(AppLine, TwoDrivesShareOneStop) {
  auto line = bench();
  DriveClaim first(line->core().drive_claims_lock, line->core().drive_claims);
  {
    DriveClaim second(line->core().drive_claims_lock, line->core().drive_claims);
    // Both claims hand out the same stop, so a single press reaches each drive that is open.
    EXPECT_EQ(first.stop(), second.stop());
    line->cancel_agent_drive();
    EXPECT_TRUE(first.stopped());
    EXPECT_TRUE(second.stopped());
  }
  EXPECT_TRUE(line->agent_drive_active());  // the first is still open, still stopped
  // A claim opened while a stopped one is still open joins that stop. A fresh flag comes only once
  // the last claim has closed, as the load after the closed claim in the test above shows.
  DriveClaim third(line->core().drive_claims_lock, line->core().drive_claims);
  EXPECT_TRUE(third.stopped());
}

TEST(AppLine, ScanHandsItsSnapshotsToTheApp) {
  auto line = bench();
  auto app = line->app_line();
  tasks::scan::ScanRequest request;
  request.uid = kDimmer;
  auto report = app->scan(request, {});
  ASSERT_TRUE(report) << report.error();
  ASSERT_EQ(report->scanned.size(), 1u);
  auto scans = line->take_agent_scans();
  ASSERT_EQ(scans.size(), 1u);
  // Scans are handed over as JSON text, so the uid is read by parsing.
  EXPECT_EQ(nlohmann::json::parse(scans[0])["uid"], kDimmer.to_string());
  // Taking the scans empties the queue, so the application gets each one once.
  EXPECT_TRUE(line->take_agent_scans().empty());

  line->set_chosen({kDimmer}, false);
  EXPECT_EQ(app->scan(request, {}).error().rfind("The technician has left", 0), 0u);
  line->core().released->store(true);
  EXPECT_EQ(app->scan({}, {}).error(), kClosing);
}

TEST(AppLine, AnAssistantsWatchStartsPollsAndEndsItsMonitor) {
  testing::TempDir store;
  auto line = bench(store.path());
  auto app = line->app_line();
  watch::LineWatchRequest request;
  request.uids = {kAura, kDimmer};
  request.seconds = 10;
  // Ten seconds do not divide by three: the round at 9 s falls short of the end, so a fourth runs
  // at 12 s.
  request.interval_ms = 3000;
  bool agent = false;
  int rounds = 0;
  auto report = app->monitor_line(request, [&] {
    ++rounds;
    // Sampled inside the callback because the flag is down again once the call returns.
    agent = line->monitor_agent_active();
    return false;
  });
  ASSERT_TRUE(report) << report.error();
  EXPECT_EQ(rounds, 4);  // at 3, 6, 9 and 12 s
  EXPECT_TRUE(agent);
  EXPECT_EQ(report->summary.polls, 4u);
  ASSERT_EQ(report->fixtures.size(), 2u);
  EXPECT_TRUE(report->fixtures[0].saved);
  EXPECT_TRUE(report->fixtures[0].new_to_bench);
  // No note, because the watch started its own monitor and neither attached to one nor lost it.
  EXPECT_TRUE(report->notes.empty());
  EXPECT_FALSE(line->monitor_active());
  EXPECT_FALSE(line->monitor_agent_active());
  EXPECT_EQ(line->take_agent_scans().size(), 2u);  // the baselines
  const auto filed = tasks::monitor::read_session(*report->fixtures[0].saved);
  ASSERT_TRUE(filed);
  // The summary in the file shows that the journal was finished, not just opened.
  EXPECT_TRUE(filed->summary);
}

TEST(AppLine, WatchesAttachToTheTechniciansMonitor) {
  auto line = bench();
  auto app = line->app_line();
  EXPECT_TRUE(line->monitor_start_line({kAura, kDimmer}, false).fail.empty());

  watch::LineWatchRequest both;
  // Listed in the opposite order to the running monitor, yet the watch attaches; the note names
  // the units in the monitor's order.
  both.uids = {kDimmer, kAura};
  both.seconds = 2;
  auto attached = app->monitor_line(both, {});
  ASSERT_TRUE(attached) << attached.error();
  EXPECT_EQ(texts(attached->notes), "watch-attached-line;");
  EXPECT_NE(attached->notes[0].text().find("2 units (4D50:0A1B2C3D, 7FF1:00000042)"),
            std::string::npos);
  EXPECT_EQ(attached->summary.polls, 0u);  // an attached watch does not poll
  EXPECT_TRUE(line->monitor_active());     // and leaves the technician's monitor running

  watch::WatchRequest any;
  any.seconds = 1;
  // With two units monitored, a watch that names none has no single unit to attach to, so it is
  // refused with both named.
  EXPECT_EQ(app->monitor(any, {}).error(), watching_elsewhere(std::vector{kAura, kDimmer}));
  EXPECT_NE(watching_elsewhere(std::vector{kAura, kDimmer}).find("monitoring 2 units"),
            std::string::npos);

  watch::WatchRequest aura;
  aura.uid = kAura;
  aura.seconds = 1;
  auto one = app->monitor(aura, {});
  ASSERT_TRUE(one) << one.error();
  EXPECT_EQ(one->uid, kAura);
  EXPECT_EQ(texts(one->notes), "watch-attached;");
}

TEST(AppLine, TheTechnicianTakesTheWatchOver) {
  testing::TempDir store;
  auto line = bench(store.path());
  auto app = line->app_line();
  watch::WatchRequest request;
  request.uid = kAura;
  request.seconds = 60;
  int rounds = 0;
  auto report = app->monitor(request, [&] {
    if (++rounds == 2) (void)line->monitor_start(kDimmer);  // the technician's own monitor
    return false;
  });
  ASSERT_TRUE(report) << report.error();
  // The takeover in the second round ends the watch there, far short of its 60 s, and the call
  // still succeeds with what it has read.
  EXPECT_EQ(rounds, 2);
  EXPECT_EQ(report->uid, kAura);
  EXPECT_EQ(texts(report->notes), "watch-taken-over;");
  EXPECT_EQ(report->summary.polls, 2u);
  // The technician's monitor runs on, its journal open.
  EXPECT_EQ(line->monitor_uid(), kDimmer);
  // The ending watch must leave alone a monitor that now belongs to the technician.
  EXPECT_FALSE(line->monitor_agent_active());
  EXPECT_FALSE(line->monitor_poll().cut);
}

TEST(AppLine, AWatchOfALeftAloneUnitOrANoUnitLine) {
  auto line = bench();
  auto app = line->app_line();
  line->set_chosen({kDimmer}, false);
  watch::LineWatchRequest request;
  request.uids = {kAura, kDimmer};
  EXPECT_EQ(app->monitor_line(request, {})
                .error()
                .rfind("The technician has left 7FF1:00000042 alone", 0),
            0u);
  // One unit left alone refuses the whole request; no monitor is started for the other.
  EXPECT_FALSE(line->monitor_active());
}

}  // namespace app_line_test
}  // namespace veltrix::session
