// Ending DMX output: the stop's sentences (the simulated line, a node of the
// simulated Art-Net rig on loopback, one whose hold had already ended), and
// output that another source took away, noticed once the held frame is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "sim/node_paced_network.hpp"
#include "veltrix/artnet/sim/sim_node.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/rig.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/timed_sim.hpp"

namespace veltrix::session {
namespace dmx_stop_test {

using state::running::TaskKind;

const std::string kStopped =
    "Output ended, and the line is as it was before. The fixture sees no signal now, so it does whatever its DMX "
    "fail mode says — which may be to hold the last look rather than go dark.";
const std::string kStoppedAtZero =
    "Output ended: the node was sent every slot at zero and then nothing more. A node repeats its last frame for "
    "as long as its failsafe says, so the fixture is left with signal at zero rather than no signal.";

std::size_t output_tasks(const Session& line) {
  if (!line.core().marking) return 0;
  std::size_t n = 0;
  for (const auto& task : line.core().marking->marker->file().tasks)
    if (task.kind == TaskKind::Output) ++n;
  return n;
}

TEST(StopDmx, TheSimulatedLineLeavesNoSignalAndDropsTheOutputTask) {
  auto line = Session::simulated(std::make_shared<testing::FakeClock>());
  // Nothing held: the output is stopped all the same.
  EXPECT_EQ(json::stop_dmx(*line), kStopped);
  (void)json::hold_dmx_json(*line, R"({"levels":[[1,255]]})");
  if (line->core().marking) {
    EXPECT_EQ(output_tasks(*line), 1u);
  }
  EXPECT_EQ(json::dmx_ended(*line), std::nullopt);  // a frame is held
  EXPECT_EQ(json::stop_dmx(*line), kStopped);
  EXPECT_FALSE(line->held_dmx());
  EXPECT_EQ(output_tasks(*line), 0u);
  EXPECT_EQ(json::dmx_ended(*line), std::nullopt);  // the simulated line never loses its output
  line->release_line();
}

TEST(StopDmx, ANodeIsLeftRepeatingZeros) {
  auto node = artnet::sim::SimNode::start(
      rdm::NodeAddress::v4({127, 0, 0, 1}, 0),
      {artnet::sim::SimPort{.line = rdm::sim::SimResponder{}, .universe = *rdm::PortAddress::from_value(1), .rdm = true}});
  ASSERT_TRUE(node);
  artnet::test::NodePacedNetwork paced(*node);
  RigTarget target;
  target.destination = node->addr();
  target.network = paced.network;
  target.wait = std::chrono::milliseconds(500);
  target.simulated = true;
  auto rig = Rig::open(target, {});
  ASSERT_EQ(rig->lines().size(), 1u);
  auto& line = *rig->lines()[0];
  (void)json::hold_dmx_json(line, R"({"levels":[[1,255]]})");
  EXPECT_EQ(json::stop_dmx(line), kStoppedAtZero);
  EXPECT_EQ(output_tasks(line), 0u);
  rig->release_line();
}

// Output held on a node that went away: once its watch polls go
// unanswered the hold ends, the line says why and the output task goes. The
// rig's network runs on a clock the node paces, so the polls come step by
// step of its DMX thread and the hold's end is seen on the step it comes.
TEST(DmxEnded, ANodeThatStopsAnsweringEndsTheHold) {
  auto node = artnet::sim::SimNode::start(
      rdm::NodeAddress::v4({127, 0, 0, 1}, 0),
      {artnet::sim::SimPort{.line = rdm::sim::SimResponder{}, .universe = *rdm::PortAddress::from_value(1), .rdm = true}});
  ASSERT_TRUE(node);
  artnet::NetworkTimes times;
  times.dmx_cadence = std::chrono::milliseconds(20);
  times.watch_poll = std::chrono::milliseconds(100);
  const unsigned steps_a_poll = static_cast<unsigned>(times.watch_poll / times.dmx_cadence);
  artnet::test::NodePacedNetwork paced(*node, times);
  const auto settle = [&] { paced.settle(); };
  RigTarget target;
  target.destination = node->addr();
  target.network = paced.network;
  target.wait = std::chrono::milliseconds(500);
  target.simulated = true;
  auto rig = Rig::open(target, {});
  ASSERT_EQ(rig->lines().size(), 1u);
  auto& line = *rig->lines()[0];
  (void)json::hold_dmx_json(line, R"({"levels":[[1,255]]})");
  ASSERT_TRUE(line.held_dmx());
  // Five watch polls answered: more than the three a silent node is given.
  const std::uint64_t polls = node->activity().polls;
  const auto answered_five = [&] { return node->activity().polls >= polls + 5; };
  ASSERT_TRUE(paced.steps.run_until(answered_five, 6 * steps_a_poll, settle))
      << node->activity().polls - polls << " polls answered; " << json::dmx_ended(line).value_or("");
  EXPECT_EQ(node->activity().polls, polls + 5);
  EXPECT_EQ(json::dmx_ended(line), std::nullopt);
  EXPECT_TRUE(line.held_dmx());

  // The node goes on the step its fifth poll was answered.
  const rdm::Instant gone_at = paced.steps.fake().now();
  paced.node_gone();
  { auto gone = std::move(*node); }
  std::optional<std::string> said;
  const auto ended = [&] { return (said = json::dmx_ended(line)).has_value(); };
  ASSERT_TRUE(paced.steps.run_until(ended, (times.silent_polls + 2) * steps_a_poll, settle))
      << "the hold still runs " << (paced.steps.fake().now() - gone_at) / times.watch_poll
      << " watch polls after the node went";
  // It ends on the step a fourth poll would go, three having gone unanswered.
  EXPECT_EQ(paced.steps.fake().now() - gone_at, (times.silent_polls + 1) * times.watch_poll);
  EXPECT_EQ(said,
            "Output ended without Veltrix ending it — Veltrix simulated node (127.0.0.1) stopped answering: 3 polls "
            "in a row went unanswered, so Veltrix ended its output on universe 0:0:1; whether the fixture still "
            "holds Veltrix's levels is not known, and the frame at zero goes to the node if it answers again.");
  EXPECT_FALSE(line.held_dmx());
  EXPECT_EQ(output_tasks(line), 0u);
  // Stop sends no frame now, and says so: the hold had already ended.
  EXPECT_EQ(json::stop_dmx(line),
            "Output ended, and no frame at zero was sent now: Veltrix's output there had already ended — Veltrix "
            "simulated node (127.0.0.1) stopped answering: 3 polls in a row went unanswered, so Veltrix ended its "
            "output on universe 0:0:1; whether the fixture still holds Veltrix's levels is not known, and the frame "
            "at zero goes to the node if it answers again.");
  rig->release_line();
}

TEST(DmxEnded, OutputTakenElsewhereIsSaidOnceTheFrameIsGone) {
  auto clock = std::make_shared<testing::FakeClock>();
  auto owned = std::make_unique<testing::TimedSim>(std::make_unique<rdm::sim::SimResponder>(rdm::sim::bench()), *clock);
  testing::TimedSim* sim = owned.get();
  auto line = Session::with_transport_for(std::move(owned), 1, kSimulatedManufacturer, true, std::nullopt, clock);
  (void)json::hold_dmx_json(*line, R"({"levels":[[1,255]]})");
  EXPECT_EQ(json::dmx_ended(*line), std::nullopt);
  if (line->core().marking) {
    EXPECT_EQ(output_tasks(*line), 1u);
  }

  sim->take_output("another console took universe 1 (sACN priority 150)");
  const std::string said =
      "Output ended without Veltrix ending it — another console took universe 1 (sACN priority 150).";
  EXPECT_EQ(json::dmx_ended(*line), said);
  EXPECT_EQ(output_tasks(*line), 0u);
  // Asked again: the transport still says so; the entry is gone already.
  EXPECT_EQ(json::dmx_ended(*line), said);
  line->release_line();
}

}  // namespace dmx_stop_test
}  // namespace veltrix::session
