// Line sessions on the simulated bench: units that fail their start are
// kept aside, a transport failure or cancellation ends the start, and the
// summary gathers every unit's.

#include "veltrix/tasks/monitor/line_session.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "fake_line.hpp"
#include "snapshot/sim_bench.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/rdm/wire/recording.hpp"

namespace veltrix::tasks::monitor {
namespace line_session_test {

using test::kAura;
using test::kDimmer;
using test::kRack;

const knowledge::quirks::ProfileLibrary kNoModels;

// The bench behind a controller whose requests to `watched` raise a flag.
struct Line {
  // Points into the responder that the controller owns through the recording. Members are
  // initialised in order, so this one must stay above `controller`: below it, the null would
  // overwrite the pointer recorded() has just set.
  rdm::sim::SimResponder* sim = nullptr;
  std::optional<rdm::Uid> cancel_at;
  rdm::CancelFlag stop = std::make_shared<std::atomic<bool>>(false);
  rdm::Controller controller;

  Line() : controller(recorded(), test::kMe, std::make_unique<testing::FakeClock>()) {
    // The controller watches the same flag that the recording raises, so a request to `cancel_at`
    // cancels the work from within.
    controller.cancel_flags().push_back(stop);
  }

 private:
  std::unique_ptr<rdm::RdmTransport> recorded() {
    auto inner = std::make_unique<rdm::sim::SimResponder>(rdm::sim::bench());
    sim = inner.get();
    // The callback keeps `this`, so a Line has to stay where it was built.
    return std::make_unique<rdm::wire::Recording>(std::move(inner), [this](const auto& e) {
      auto p = rdm::RdmPacket::decode(e.request);
      if (p && cancel_at && p->destination == *cancel_at) stop->store(true);
    });
  }
};

TEST(LineSession, ASilentUnitIsKeptAsideAndTheRestWatched) {
  Line line;
  // Gone from this moment, so the dimmer does not answer even the first question of its start.
  line.sim->device_mut(kDimmer)->leaves_at = line.sim->clock().now();
  auto started = LineSession::start_with(line.controller, {kAura, kDimmer, kRack}, {}, kNoModels,
                                         text::Locale(), false);
  ASSERT_TRUE(started) << started.error().message();
  EXPECT_EQ(started->uids(), (std::vector<rdm::Uid>{kAura, kRack}));
  ASSERT_EQ(started->failed.size(), 1u);
  EXPECT_EQ(started->failed[0].first, kDimmer);
  EXPECT_EQ(started->failed[0].second.kind(), rdm::RdmError::Kind::NoResponse);
  for (const auto& s : started->sessions) EXPECT_FALSE(s.watch_sensors);

  for (auto& s : started->sessions) {
    auto events = s.poll(line.controller);
    ASSERT_TRUE(events) << events.error().message();
  }
  // The sessions are polled one by one here, so the line's own count, which the summary repeats,
  // is set by hand.
  started->polls = 1;
  line.sim->device_mut(kRack)->leaves_at = line.sim->clock().now();
  // A unit that falls silent is no failed poll: the call succeeds and the silence shows in
  // silent_now(). Index 1 is the rack, as the dimmer has no session.
  ASSERT_TRUE(started->sessions[1].poll(line.controller));
  EXPECT_EQ(started->silent_now(), std::vector<rdm::Uid>{kRack});

  const LineSummary summary = started->summary();
  ASSERT_EQ(summary.fixtures.size(), 2u);
  EXPECT_EQ(summary.polls, 1u);
  EXPECT_EQ(summary.silent_now, std::vector<rdm::Uid>{kRack});
  // The line's span runs from the earliest start to the latest end, and its worst is the greatest
  // of the units'.
  EXPECT_EQ(summary.started_ms, std::min(summary.fixtures[0].started_ms, summary.fixtures[1].started_ms));
  EXPECT_EQ(summary.ended_ms, std::max(summary.fixtures[0].ended_ms, summary.fixtures[1].ended_ms));
  EXPECT_EQ(summary.duration_ms, summary.ended_ms - summary.started_ms);
  EXPECT_EQ(summary.worst, std::max(summary.fixtures[0].worst, summary.fixtures[1].worst));
  EXPECT_TRUE(summary.fixtures[0].sensors.empty());
}

TEST(LineSession, ACancellationEndsTheWholeStart) {
  Line line;
  // Silence would put the rack in `failed` beside running sessions; a cancellation must give no
  // line session at all.
  line.cancel_at = kRack;
  auto started = LineSession::start_with(line.controller, {kAura, kDimmer, kRack}, {}, kNoModels,
                                         text::Locale(), true);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().kind(), rdm::RdmError::Kind::Cancelled);
}

TEST(LineSession, NoSessionsSummariseToNothing) {
  // With no units there is no earliest start or worst severity to take, so the summary must be the
  // default one.
  const LineSummary summary = LineSession().summary();
  EXPECT_EQ(summary, LineSummary());
}

}  // namespace line_session_test
}  // namespace veltrix::tasks::monitor
