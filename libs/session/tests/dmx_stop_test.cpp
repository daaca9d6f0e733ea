// Ending DMX output: the stop's sentences (the simulated line, a node of the
// simulated Art-Net rig on loopback, one whose hold had already ended), and
// output that another source took away, noticed once the held frame is gone.
#include <gtest/gtest.h>

#include <thread>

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
  RigTarget target;
  target.destination = node->addr();
  target.network = *artnet::Network::bind(rdm::NodeAddress::v4({127, 0, 0, 1}, 0));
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
// unanswered the hold ends, the line says why and the output task goes.
TEST(DmxEnded, ANodeThatStopsAnsweringEndsTheHold) {
  auto node = artnet::sim::SimNode::start(
      rdm::NodeAddress::v4({127, 0, 0, 1}, 0),
      {artnet::sim::SimPort{.line = rdm::sim::SimResponder{}, .universe = *rdm::PortAddress::from_value(1), .rdm = true}});
  ASSERT_TRUE(node);
  artnet::NetworkTimes times;
  times.dmx_cadence = std::chrono::milliseconds(20);
  times.watch_poll = std::chrono::milliseconds(100);
  RigTarget target;
  target.destination = node->addr();
  target.network = *artnet::Network::bind(rdm::NodeAddress::v4({127, 0, 0, 1}, 0), times);
  target.wait = std::chrono::milliseconds(500);
  target.simulated = true;
  auto rig = Rig::open(target, {});
  ASSERT_EQ(rig->lines().size(), 1u);
  auto& line = *rig->lines()[0];
  const std::uint64_t polls = node->activity().polls;
  (void)json::hold_dmx_json(line, R"({"levels":[[1,255]]})");
  ASSERT_TRUE(line.held_dmx());
  // Five watch polls answered: more than the three a silent node is given.
  EXPECT_TRUE(node->wait_for([&](const artnet::sim::SimNodeActivity& a) { return a.polls >= polls + 5; },
                             std::chrono::seconds(10)))
      << node->activity().polls - polls << " polls answered; " << json::dmx_ended(line).value_or("");
  EXPECT_EQ(json::dmx_ended(line), std::nullopt);

  { auto gone = std::move(*node); }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  std::optional<std::string> said;
  while (!(said = json::dmx_ended(line)) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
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
