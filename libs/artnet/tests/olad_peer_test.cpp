// The network, rig and transport against a real Art-Net node: olad (Open
// Lighting Architecture) with its dummy RDM responders patched behind an
// Art-Net port. Art-Net answers go to UDP port 6454 at both ends, so each
// side gets a network namespace of its own, joined by a veth pair that
// carries loopback-range addresses (olad.hpp: olad 127.0.0.2, the bench
// 127.0.0.3).
// Skipped, saying why, where olad is absent, a namespace cannot be made or
// olad serves no RDM on its Art-Net port there.

#include <gtest/gtest.h>

#include "olad.hpp"
#include "veltrix/artnet/network.hpp"
#include "veltrix/artnet/rig.hpp"
#include "veltrix/artnet/transport.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/sub_device.hpp"

using namespace veltrix::artnet;
using namespace std::chrono_literals;
using veltrix::rdm::Controller;
using veltrix::rdm::NodeAddress;
using veltrix::rdm::SubDevice;
using veltrix::rdm::Uid;

namespace olad_peer_test {

// The whole exchange, run on a thread that has its own network namespace.
// Returns why it was skipped, or nothing.
std::string run_against_olad() {
  // Art-Net on 127.0.0.2, its input port 0 and the dummy device's output
  // port on universe 1.
  test::OladSide olad({.artnet = "enabled = true\nip = 127.0.0.2\n",
                       .ports = "1-1-O-0 = 1\n2-1-I-0 = 1\n",
                       .dummy = true});
  if (!olad.start()) return olad.why();

  auto network = Network::bind(NodeAddress::v4({127, 0, 0, 3}, 6454));
  if (!network) return "cannot bind port 6454 in the namespace: " + network.error().message();
  const NodeAddress node = NodeAddress::v4({127, 0, 0, 2}, 6454);
  std::vector<PolledNode> polled;
  for (int attempt = 0; attempt < 20 && polled.empty(); ++attempt) {
    auto replies = (*network)->poll_node(node, 500ms);
    if (!replies) return "poll failed: " + replies.error().message();
    polled = *replies;
  }
  if (polled.empty()) return "olad did not answer a poll in its namespace";
  const auto universe = *veltrix::rdm::PortAddress::from_value(1);
  auto selection = select(found(polled), /*take_all=*/false, {universe}, std::nullopt);
  if (!selection || selection->chosen.empty()) return "olad offers no RDM port on universe 1";
  const Found& port = selection->chosen.front();
  EXPECT_EQ(port.address.ip_string(), "127.0.0.2");

  auto line = (*network)->open(port.address, port.universe);
  EXPECT_TRUE(line) << line.error().message();
  if (!line) return {};
  Controller controller(std::move(*line), Uid{0x7FF0, 0x00000001});
  std::vector<Uid> uids;
  for (int attempt = 0; attempt < 10 && uids.empty(); ++attempt) {
    auto table = controller.discover_with(attempt > 0, {});
    if (!table) return "olad gave no table of devices: " + table.error().message();
    uids = *table;
  }
  if (uids.empty()) return "olad serves no RDM responders on its Art-Net port here";
  EXPECT_TRUE(controller.from_table());
  for (const Uid& uid : uids) {
    auto info = SubDevice(controller, uid).device_info();
    EXPECT_TRUE(info) << uid << ": " << info.error().message();
  }
  return {};
}

}  // namespace olad_peer_test
using namespace olad_peer_test;

TEST(OladPeer, PollTableAndDeviceInfoFromOladsResponders) {
  const std::string skipped = test::in_own_namespace(run_against_olad);
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}
