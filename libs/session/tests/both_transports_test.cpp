// The same simulated bench behind a USB DMX widget (a fake on a pty, handing
// each RDM request and discovery branch to the simulated line) and behind an
// Art-Net node on loopback: a session on either finds the same units and
// reads the same snapshots of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "sim/node_paced_network.hpp"
#include "veltrix/artnet/network.hpp"
#include "veltrix/artnet/sim/sim_node.hpp"
#include "veltrix/enttec/widget/enttec_error.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/session/rig.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_widget.hpp"

namespace veltrix::session {
namespace both_transports_test {

using namespace std::chrono_literals;
using enttec::widget::testing::FakeWidget;
using enttec::widget::testing::frame_of;
using enttec::widget::testing::Reply;
using enttec::widget::testing::Request;
using Bytes = std::vector<std::uint8_t>;

// A DMX USB Pro in front of `line`: its parameters and serial number, and
// what the line answers to each RDM request (label 7) and discovery branch
// (label 11) given back as received (label 5, status byte 0); silence where
// the line says nothing.
FakeWidget::Script widget_before(std::shared_ptr<rdm::sim::SimResponder> line) {
  return [line](const Request& r, std::size_t) -> std::vector<Reply> {
    if (r.label == 3) return {{0ms, frame_of(3, {0x09, 0x02, 0x09, 0x01, 0x28})}};
    if (r.label == 10) return {{0ms, frame_of(10, {0x78, 0x56, 0x34, 0x12})}};
    if (r.label != 7 && r.label != 11) return {};
    auto answer = r.label == 7 ? line->send_request(r.payload) : line->send_discovery(r.payload);
    if (!answer || !answer->has_value()) return {};
    Bytes received{0x00};
    received.insert(received.end(), (*answer)->begin(), (*answer)->end());
    return {{0ms, frame_of(5, received)}};
  };
}

// The notes only a network line adds to what it reads: its node's table
// stood in for the bench's own sweep, and its replies are not authenticated.
const std::vector<std::string> kNetworkNotes = {"discovery-listed", "network-unauthenticated"};

// What a snapshot says of its unit, whichever line it was read on: less its
// time and universe, the discovery flags only a widget's own sweep hears, and
// the network's notes, which go into `notes`.
std::string said(findings::snapshot::DiagnosticSnapshot snapshot, std::vector<std::string>& notes) {
  snapshot.taken_at_unix_ms = 0;
  snapshot.universe.reset();
  snapshot.extras.discovery.reset();
  std::erase_if(snapshot.extras.findings, [&](const findings::assess::Finding& finding) {
    if (std::find(kNetworkNotes.begin(), kNetworkNotes.end(), finding.id) == kNetworkNotes.end()) return false;
    notes.push_back(finding.id);
    return true;
  });
  return veltrix::json::write(snapshot);
}

TEST(BothTransports, TheSameBenchGivesTheSameUnitsAndSnapshots) {
  // The moving head (personalities, sensors) and the rack (sub-devices,
  // status messages) of the simulated bench.
  auto bench = [] {
    rdm::sim::SimResponder line = rdm::sim::bench();
    std::erase_if(line.units, [](const rdm::sim::SimDevice& unit) {
      return unit.uid != rdm::Uid{0x4D50, 0x0A1B2C3D} && unit.uid != rdm::Uid{0x7FF1, 0x00000100};
    });
    return line;
  };
  FakeWidget fake(widget_before(std::make_shared<rdm::sim::SimResponder>(bench())));
  ASSERT_TRUE(fake.ok());
  OpenOptions options;
  options.listing = [path = fake.path()] {
    enttec::PortInfo port;
    port.name = path;
    return Result<std::vector<enttec::PortInfo>, enttec::widget::EnttecError>(std::vector{port});
  };
  auto widget = Session::open(fake.path(), options);

  // The node answers as soon as it can: what is compared is what the
  // snapshots say, not how long a node takes to say it.
  auto node = artnet::sim::SimNode::start(
      rdm::NodeAddress::v4({127, 0, 0, 1}, 0),
      {artnet::sim::SimPort{.line = bench(), .universe = *rdm::PortAddress::from_value(1)}},
      {.rdm_delay = 1ms, .discovery_time = 100ms});
  ASSERT_TRUE(node) << node.error().message();
  // Its network's waits end once the node has answered, on a clock it paces.
  artnet::test::NodePacedNetwork paced(*node);
  RigTarget target;
  target.destination = node->addr();
  target.network = paced.network;
  target.wait = 500ms;
  target.simulated = true;
  auto rig = Rig::open(target, {1});
  ASSERT_EQ(rig->lines().size(), 1u);
  const std::shared_ptr<Session> network = rig->lines().front();

  std::vector<rdm::Uid> on_widget = widget->rediscover();
  std::vector<rdm::Uid> on_network = network->rediscover();
  std::sort(on_widget.begin(), on_widget.end());
  std::sort(on_network.begin(), on_network.end());
  ASSERT_EQ(on_widget.size(), 2u);
  EXPECT_EQ(on_widget, on_network);

  for (const rdm::Uid& uid : on_widget) {
    SCOPED_TRACE(uid.to_string());
    auto read_on_widget = widget->snapshot(uid);
    auto read_on_network = network->snapshot(uid);
    ASSERT_TRUE(read_on_widget && read_on_network);
    EXPECT_TRUE(read_on_widget->extras.discovery) << "the widget's sweep heard the unit's flags";
    std::vector<std::string> widget_notes, network_notes;
    EXPECT_EQ(said(*read_on_widget, widget_notes), said(*read_on_network, network_notes));
    EXPECT_TRUE(widget_notes.empty());
    EXPECT_EQ(network_notes, kNetworkNotes);
  }
  widget->release_line();
  rig->release_line();
}

}  // namespace both_transports_test
}  // namespace veltrix::session
