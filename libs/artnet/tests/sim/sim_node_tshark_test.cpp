// tshark reads what the simulated node sends: a poll reply, a table of
// devices and an ArtRdm reply, as received on loopback and written into a
// pcap. Skipped where tshark is absent.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>

#include "sim/sim_client.hpp"
#include "veltrix/artnet/sim/sim_node.hpp"
#include "veltrix/artnet/sim/sim_rig.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/pcap.hpp"

using namespace veltrix::artnet;
using namespace std::chrono_literals;
using veltrix::rdm::NodeAddress;
using veltrix::rdm::PortAddress;
using veltrix::rdm::RdmPacket;
using veltrix::rdm::Uid;
using veltrix::testing::split;

// Has tshark, a decoder independent of this library, read three packets the node really sent. Each
// request goes out through `take`, which keeps the first reply as a frame; the frames are written
// to a pcap, and tshark prints one line of chosen fields for each. The expected values are listed
// in the order the requests were made, so the requests and that list must be changed together.
TEST(SimNodeTshark, TsharkReadsTheNodesReplies) {
  if (std::system("command -v tshark >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "tshark is not installed (scripts/setup installs it)";
  }
  // Port 0 lets the kernel pick a free port, so the test does not collide with a real Art-Net
  // program on this machine.
  auto node = sim::SimNode::start(NodeAddress::v4({127, 0, 0, 1}, 0),
                                  sim::rig_of(veltrix::rdm::sim::bench(), 3), {.rdm_delay = 1ms});
  ASSERT_TRUE(node) << node.error().message();
  test::SimClient client(node->addr());
  const PortAddress two = *PortAddress::from_value(2);

  std::vector<veltrix::testing::Frame> frames;
  // A failed ASSERT in here leaves only the lambda, not the test, which is why the number of
  // frames is checked again after the three calls.
  const auto take = [&](const Bytes& request, std::size_t want) {
    client.send(request);
    const auto got = client.gather_raw(150ms);
    ASSERT_GE(got.size(), want);
    for (std::size_t i = 0; i < want; ++i) {
      // The frames are written with the Art-Net port on both sides, whatever ports the sockets
      // really had, because tshark picks its decoder by port.
      frames.push_back(veltrix::testing::udp_over_ipv4(got[i], veltrix::testing::kArtNetPort,
                                                       veltrix::testing::kArtNetPort));
    }
  };
  // The node answers a poll once for each of its four ports. Only the first reply is kept, and it
  // is expected to be port 1's.
  take(ArtPoll{}.encode(), 1);
  take(*ArtTodRequest{.addresses = {two}}.encode(), 1);
  const RdmPacket get{.destination = Uid{0x4D50, 0x0A1B2D03}, .source = Uid{0x7FF1, 1},
                      .transaction_number = 7, .port_id_or_response_type = 1,
                      .command_class = veltrix::rdm::CommandClass::GetCommand, .pid = 0x0060};
  take(ArtRdm{.data = *get.encode(), .port_address = two}.encode(), 1);
  ASSERT_EQ(frames.size(), 3u);

  // The process number keeps test runs at the same time from overwriting each other's capture.
  const auto path = std::filesystem::temp_directory_path() /
                    ("veltrix-sim-node-" + std::to_string(::getpid()) + ".pcap");
  ASSERT_TRUE(veltrix::testing::write_pcap(path, veltrix::testing::kLinkTypeIpv4, frames));
  const std::vector<std::string> fields = {
      "artnet.header.opcode",        "artnet.poll_reply.short_name",
      "artnet.poll_reply.long_name", "artnet.poll_reply.esta_man",
      "artnet.poll_reply.bind_index", "artnet.tod_data.uid_total",
      "artnet.tod_data.tod",         "rdm.tn",
      "rdm.src",                     "rdm.checksum.status"};
  const std::string output = veltrix::testing::tshark_fields(path, fields);
  std::filesystem::remove(path);
  const auto lines = split(output, '\n');
  ASSERT_GE(lines.size(), 3u) << output;
  // Names just the fields that matter for each frame. The others, such as rdm.tn on a poll reply,
  // are printed as empty columns and not compared.
  const std::vector<std::vector<std::pair<std::string, std::string>>> expected = {
      {{"artnet.header.opcode", "0x2100"},
       {"artnet.poll_reply.short_name", "Port 1"},
       {"artnet.poll_reply.long_name", "Veltrix simulated node"},
       {"artnet.poll_reply.esta_man", "0x7fff"},
       {"artnet.poll_reply.bind_index", "0x01"}},
      {{"artnet.header.opcode", "0x8100"},
       {"artnet.tod_data.uid_total", "3"},
       {"artnet.tod_data.tod", "4d500a1b2d02,4d500a1b2d03,4d500a1b2d04"}},
      {{"artnet.header.opcode", "0x8300"},
       {"rdm.tn", "7"},
       {"rdm.src", "4d500a1b2d03"},
       {"rdm.checksum.status", "1"}},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i) + ": " + lines[i]);
    const auto columns = split(lines[i], '\t');
    // Empty columns count too. If they were dropped, the later values would shift and be compared
    // under the wrong field.
    ASSERT_EQ(columns.size(), fields.size());
    for (const auto& [field, text] : expected[i]) {
      // tshark prints the columns in the order of `fields`, so the place of a name in that list is
      // its column: rdm.tn is at index 7.
      const auto at = std::find(fields.begin(), fields.end(), field) - fields.begin();
      EXPECT_EQ(columns[static_cast<std::size_t>(at)], text) << field;
    }
  }
}
