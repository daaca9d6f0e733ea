// Checks the Art-Net encoders against an outside decoder: every packet kind
// the bench sends or serves is wrapped in IPv4/UDP on port 6454, written into
// a pcap and dissected by tshark, whose reading of each field must agree with
// what was encoded (for ArtRdm, down to the RDM message inside and its
// checksum). Skipped where tshark is absent.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/artnet/packet.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/pcap.hpp"
#include "test_addresses.hpp"

namespace packet_tshark_test {

using veltrix::testing::split;

using namespace veltrix::artnet;
using veltrix::rdm::PortAddress;
using veltrix::rdm::RdmPacket;
using veltrix::rdm::Uid;

using veltrix::artnet::test::pa;

// One packet and what tshark should say about it. The texts are compared character for character,
// so they must be in tshark's own form, such as "0x2000" for an opcode but plain "14" for the
// protocol version.
struct Expected {
  Bytes datagram;
  std::vector<std::pair<std::string, std::string>> fields;  // tshark field, its text
};

// Builds one entry per packet kind. The order matters: the test matches entry i to line i of
// tshark's output, so each entry must stay a single datagram.
std::vector<Expected> packets() {
  std::vector<Expected> out;
  out.push_back({ArtPoll{}.encode(),
                 {{"artnet.header.opcode", "0x2000"}, {"artnet.header.protver", "14"}}});

  // The port is not set here, so the 6454 expected below also checks what an untouched reply
  // announces.
  ArtPollReply reply;
  reply.ip = {127, 0, 0, 1};
  reply.net_switch = 0x01;
  reply.sub_switch = 0x02;
  reply.esta_man = 0x7FF0;
  reply.short_name.shown = "Bench node";
  reply.long_name.shown = "Veltrix simulated node 1";
  reply.num_ports = 4;
  reply.port_types = {0x80, 0x80, 0x80, 0x80};
  reply.good_output_a = {0x80, 0, 0, 0};
  // Four different values, so that reading swout_1 as 0x00 and swout_4 as 0x03 shows the array
  // goes out in index order.
  reply.sw_out = {0, 1, 2, 3};
  // From here on the fields are the later ones of the reply. Only bind_index is compared by name,
  // and it reads correctly only if what precedes it has the right width.
  reply.bind_ip = Quad{127, 0, 0, 1};
  reply.bind_index = 2;
  reply.status2 = 0x08;
  reply.good_output_b = Quad{0x00, 0x80, 0x20, 0xA0};
  reply.status3 = 0x40;
  out.push_back({reply.encode(),
                 {{"artnet.header.opcode", "0x2100"},
                  {"artnet.poll_reply.ip_address", "127.0.0.1"},
                  {"artnet.poll_reply.port_nr", "6454"},
                  {"artnet.poll_reply.esta_man", "0x7ff0"},
                  {"artnet.poll_reply.short_name", "Bench node"},
                  {"artnet.poll_reply.long_name", "Veltrix simulated node 1"},
                  {"artnet.poll_reply.num_ports", "4"},
                  {"artnet.poll_reply.swout_1", "0x00"},
                  {"artnet.poll_reply.swout_4", "0x03"},
                  {"artnet.poll_reply.good_output_1", "0x80"},
                  {"artnet.poll_reply.bind_index", "0x02"}}});

  // Universe 0x0123 is 291 in decimal, the form tshark prints. Three slots go in but the length
  // reads 4, because the encoder pads the data to an even count.
  out.push_back({ArtDmx::create(pa(0x0123), Bytes{1, 2, 3})->encode(),
                 {{"artnet.header.opcode", "0x5000"},
                  {"artnet.output.sequence", "0"},
                  {"artnet.output.physical", "0"},
                  {"artnet.output.universe", "291"},
                  {"artnet.output.length", "4"}}});

  // Both addresses lie in net 0x01, which the packet carries once. Only the low bytes 0x05 and
  // 0x06 are listed, and tshark prints them run together as "0506".
  out.push_back({*ArtTodRequest{.addresses = {pa(0x0105), pa(0x0106)}}.encode(),
                 {{"artnet.header.opcode", "0x8000"},
                  {"artnet.tod_request.net", "0x01"},
                  {"artnet.tod_request.command", "0x00"},
                  {"artnet.tod_request.ad_count", "2"},
                  {"artnet.tod_request.address", "0506"}}});

  // Port-Address 0x0234 is split into net 0x02 and low byte 0x34. The UID goes out with its
  // manufacturer half first, then the device half, giving the twelve hex digits 7ff00a0b0c0d.
  out.push_back({*ArtTodData{.uids = {Uid{0x7FF0, 0x0A0B0C0D}},
                             .port_address = pa(0x0234),
                             .uid_total = 1,
                             .port = 1,
                             .block_count = 0}
                      .encode(),
                 {{"artnet.header.opcode", "0x8100"},
                  {"artnet.tod_data.port", "1"},
                  {"artnet.tod_data.net", "0x02"},
                  {"artnet.tod_data.command_response", "0x00"},
                  {"artnet.tod_data.address", "0x34"},
                  {"artnet.tod_data.uid_total", "1"},
                  {"artnet.tod_data.uid_count", "1"},
                  {"artnet.tod_data.tod", "7ff00a0b0c0d"}}});

  out.push_back({ArtTodControl{.command = TodCommand::AtcFlush, .port_address = pa(0x0345)}.encode(),
                 {{"artnet.header.opcode", "0x8200"},
                  {"artnet.tod_control.net", "0x03"},
                  {"artnet.tod_control.command", "0x01"},
                  {"artnet.tod_control.address", "0x45"}}});

  // A complete RDM request, so that tshark can go on from the ArtRdm header into the message and
  // check the PID, transaction number and checksum.
  const RdmPacket get{.destination = Uid{0x7FF0, 2},
                      .source = Uid{0x7FF1, 1},
                      .transaction_number = 7,
                      .port_id_or_response_type = 1,
                      .command_class = veltrix::rdm::CommandClass::GetCommand,
                      .pid = 0x0060};
  const Bytes message = *get.encode();
  // ArtRdm carries the RDM message without its start code, so the first encoded byte is dropped.
  // Left in, it would shift every RDM field by one byte. A checksum status of "1" is tshark's mark
  // for a good checksum.
  out.push_back({ArtRdm{.data = Bytes(message.begin() + 1, message.end()),
                        .port_address = pa(0x0456)}
                     .encode(),
                 {{"artnet.header.opcode", "0x8300"},
                  {"artnet.rdm.rdmver", "0x01"},
                  {"artnet.rdm.net", "0x04"},
                  {"artnet.rdm.address", "0x56"},
                  {"artnet.rdm.command", "0x00"},
                  {"rdm.pid", "0x0060"},
                  {"rdm.tn", "7"},
                  {"rdm.checksum.status", "1"}}});
  return out;
}

TEST(ArtNetTshark, TsharkReadsWhatWasEncoded) {
  // The shell's "command -v" returns nonzero when tshark is not on the PATH; the test then counts
  // as skipped, not failed.
  if (std::system("command -v tshark >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "tshark is not installed (scripts/setup installs it)";
  }
  const auto expected = packets();
  std::vector<veltrix::testing::Frame> frames;
  for (const auto& e : expected) {
    // The Art-Net port is used at both ends, since tshark picks its dissector by UDP port.
    frames.push_back(veltrix::testing::udp_over_ipv4(e.datagram, veltrix::testing::kArtNetPort,
                                                     veltrix::testing::kArtNetPort));
  }
  // The process id keeps test runs going on at the same time from writing to one another's file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("veltrix-artnet-tshark-" + std::to_string(::getpid()) + ".pcap");
  // The link type says that each frame starts at its IPv4 header, with no Ethernet header before
  // it.
  ASSERT_TRUE(veltrix::testing::write_pcap(path, veltrix::testing::kLinkTypeIpv4, frames));

  // The union of all field names, in order of first use. One tshark run then serves every packet,
  // and a name's place in this list is its column in the output.
  std::vector<std::string> fields;
  for (const auto& e : expected) {
    for (const auto& [field, text] : e.fields) {
      // Names such as artnet.header.opcode occur in every entry but must get one column only.
      if (std::find(fields.begin(), fields.end(), field) == fields.end()) fields.push_back(field);
    }
  }
  const std::string output = veltrix::testing::tshark_fields(path, fields);
  // Removed before the first check of the output, so a failed assertion does not leave the file
  // behind.
  std::filesystem::remove(path);

  const auto lines = split(output, '\n');
  // Extra lines, such as an empty one after the last newline, do no harm. Fewer would make
  // lines[i] below run past the end.
  ASSERT_GE(lines.size(), expected.size()) << output;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("packet " + std::to_string(i) + ": " + lines[i]);
    const auto columns = split(lines[i], '\t');
    // A packet's line has a column for every requested field, empty where the packet lacks it. A
    // different count would mean the columns no longer line up with the names.
    ASSERT_EQ(columns.size(), fields.size());
    // Only the fields listed for this packet are compared; the columns that belong to other kinds
    // are passed over.
    for (const auto& [field, text] : expected[i].fields) {
      // The search cannot fail, because the list was built from these same entries.
      const auto at = std::find(fields.begin(), fields.end(), field) - fields.begin();
      EXPECT_EQ(columns[static_cast<std::size_t>(at)], text) << field;
    }
  }
}

}  // namespace packet_tshark_test
