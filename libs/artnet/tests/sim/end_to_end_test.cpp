// The whole Art-Net path against the simulated rig on loopback: a network
// polls the simulated node, the rig's ports are found and chosen, each
// universe gets its own transport and controller, and every unit is found
// from the node's tables and identified over ArtRdm. The network's clock is
// a fake one that moves on only once the node has settled (answered what
// reached it): the waits end by what the node did, never by the wall's time.

#include <gtest/gtest.h>

#include <map>

#include "sim/node_paced_network.hpp"
#include "veltrix/artnet/network.hpp"
#include "veltrix/artnet/rig.hpp"
#include "veltrix/artnet/sim/sim_node.hpp"
#include "veltrix/artnet/sim/sim_rig.hpp"
#include "veltrix/artnet/transport.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/device_identity.hpp"
#include "veltrix/rdm/sub_device.hpp"

using namespace veltrix::artnet;
using namespace std::chrono_literals;
using veltrix::rdm::Controller;
using veltrix::rdm::NodeAddress;
using veltrix::rdm::SubDevice;
using veltrix::rdm::Uid;

using test::NodePacedNetwork;

TEST(SimRigEndToEnd, EveryUnitIsFoundFromTheTablesAndIdentified) {
  const NodeAddress loopback = NodeAddress::v4({127, 0, 0, 1}, 0);
  // What each universe should hold: a second copy of the rig, kept here.
  std::map<std::uint16_t, std::vector<veltrix::rdm::sim::SimDevice>> expected;
  for (const sim::SimPort& p : sim::rig_of(veltrix::rdm::sim::bench(), 3))
    expected[p.universe.value()] = p.line.units;

  // Each line answers as soon as it can: what is checked is what it says.
  auto node = sim::SimNode::start(loopback, sim::rig_of(veltrix::rdm::sim::bench(), 3),
                                  {.rdm_delay = 0ms});
  ASSERT_TRUE(node) << node.error().message();
  NodePacedNetwork paced(*node);
  const std::shared_ptr<Network>* network = &paced.network;

  auto polled = (*network)->poll_node(node->addr(), 1s);
  ASSERT_TRUE(polled) << polled.error().message();
  ASSERT_EQ(polled->size(), 4u);
  auto selection = select(found(*polled), /*take_all=*/true, {}, std::nullopt);
  ASSERT_TRUE(selection);
  ASSERT_EQ(selection->chosen.size(), 4u);

  for (const Found& port : selection->chosen) {
    SCOPED_TRACE(port.place());
    EXPECT_EQ(port.name, "Veltrix simulated node");
    EXPECT_EQ(port.rdm, true);
    auto line = (*network)->open(port.address, port.universe);
    ASSERT_TRUE(line) << line.error().message();
    Controller controller(std::move(*line), Uid{0x7FF0, 0x00000001});

    auto uids = controller.discover_with(false, {});
    ASSERT_TRUE(uids) << uids.error().message();
    EXPECT_TRUE(controller.from_table());
    const auto& units = expected[port.universe.value()];
    std::vector<Uid> want;
    for (const auto& u : units) want.push_back(u.uid);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(*uids, want);

    for (const auto& unit : units) {
      auto info = SubDevice(controller, unit.uid).device_info();
      ASSERT_TRUE(info) << unit.uid << ": " << info.error().message();
      EXPECT_EQ(info->dmx_start_address, unit.dmx_start_address);
      auto identity = controller.identity_with(unit.uid, *info);
      ASSERT_TRUE(identity) << identity.error().message();
      ASSERT_TRUE(identity->model_description);
      EXPECT_EQ(identity->model_description->shown, unit.model_description);
      ASSERT_TRUE(identity->device_label);
      EXPECT_EQ(identity->device_label->shown, unit.device_label);
    }
  }
}

TEST(SimRigEndToEnd, AFreshDiscoveryWaitsForTheRediscoveredTable) {
  // Asked to rediscover, the node has no table until its discovery has run;
  // the transport must come back with the full table, not an early empty one.
  const NodeAddress loopback = NodeAddress::v4({127, 0, 0, 1}, 0);
  const auto ports = sim::rig_of(veltrix::rdm::sim::bench(), 3);
  std::vector<Uid> want;
  for (const auto& u : ports.front().line.units) want.push_back(u.uid);
  std::sort(want.begin(), want.end());
  ASSERT_FALSE(want.empty());

  auto node = sim::SimNode::start(loopback, ports, {.discovery_time = 400ms});
  ASSERT_TRUE(node) << node.error().message();
  NodePacedNetwork paced(*node);
  const std::shared_ptr<Network>* network = &paced.network;
  auto line = (*network)->open(node->addr(), ports.front().universe);
  ASSERT_TRUE(line) << line.error().message();
  Controller controller(std::move(*line), Uid{0x7FF0, 0x00000001});

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const std::uint64_t begun = node->activity().rediscoveries;
    auto uids = controller.discover_with(true, {});
    ASSERT_TRUE(uids) << uids.error().message();
    EXPECT_TRUE(controller.from_table());
    EXPECT_EQ(*uids, want);
    EXPECT_EQ(node->activity().rediscoveries, begun + 1) << "the node rediscovered its line";
  }
}
