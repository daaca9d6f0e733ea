// Checks the encoder against an outside decoder: packets built here are
// written into a pcap and dissected by tshark, whose reading of every header
// field must agree with what was encoded. Skipped where tshark is absent.
//
// tshark's RDM dissector starts at the sub-START code (the START code is the
// DMX layer's), so each frame holds the message without its first byte, under
// a user link type mapped to the "rdm" dissector.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "veltrix/rdm/packet.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/pcap.hpp"

namespace packet_tshark_test {

using veltrix::testing::split;

using veltrix::rdm::CommandClass;
using veltrix::rdm::RdmPacket;
using veltrix::rdm::Uid;
using Bytes = std::vector<std::uint8_t>;

// Base 0 lets the text choose: a 0x prefix is read as hex and plain digits as decimal. Text
// without a leading number, such as an empty column, gives 0.
std::uint64_t number(const std::string& text, int base = 0) {
  return std::strtoull(text.c_str(), nullptr, base);
}

// Two lower-case digits per byte without separators, so 0xAB, 0xFF becomes "abff", to compare with
// tshark's raw data columns as text.
std::string hex(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (auto b : bytes) out += {kDigits[b >> 4], kDigits[b & 0xF]};
  return out;
}

TEST(RdmPacketTshark, TsharkReadsWhatWasEncoded) {
  if (std::system("command -v tshark >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "tshark is not installed (scripts/setup installs it)";
  }
  const Uid controller{0x7FF1, 0x00000001};
  const Uid unit{0x0001, 0x00000002};
  // Replies travel from the unit to the controller, so the flag swaps the two addresses. It also
  // gives replies a message count of 2, so that the column is tested with something other than
  // zero.
  auto packet = [&](CommandClass cc, std::uint16_t pid, Bytes data, std::uint8_t port_or_type,
                    bool reply) {
    return RdmPacket{.destination = reply ? controller : unit,
                     .source = reply ? unit : controller,
                     .transaction_number = 0x85,
                     .port_id_or_response_type = port_or_type,
                     .message_count = static_cast<std::uint8_t>(reply ? 2 : 0),
                     .sub_device = 0x0201,
                     .command_class = cc,
                     .pid = pid,
                     .parameter_data = std::move(data)};
  };
  // The replies cover the plain acknowledgement (type 0), the NACK (2) and the overflow (3),
  // because tshark puts the data of each in a different column. The PIDs from 0x8000 up are ones
  // it has no layout for, so it shows their data raw.
  const std::vector<RdmPacket> packets = {
      packet(CommandClass::GetCommand, 0x0060, {}, 1, false),
      packet(CommandClass::GetCommandResponse, 0x8123, {0x01, 0x02, 0xAB, 0xFF}, 0, true),
      packet(CommandClass::GetCommandResponse, 0x8001, Bytes(231, 0xEE), 3, true),
      packet(CommandClass::GetCommandResponse, 0x0060, {0x00, 0x05}, 2, true),
      packet(CommandClass::SetCommand, 0x8002, {0x00, 0x01}, 4, false),
      packet(CommandClass::SetCommandResponse, 0x00F0, {}, 0, true),
      packet(CommandClass::DiscoveryCommand, 0x0002, {}, 1, false),
  };

  std::vector<Bytes> frames;
  for (const auto& p : packets) {
    auto bytes = p.encode();
    ASSERT_TRUE(bytes);
    // Cutting the START code only after encoding matters: the checksum was summed with 0xCC
    // included, and tshark has to allow for the byte it does not see.
    frames.emplace_back(bytes->begin() + 1, bytes->end());
  }
  // The process ID keeps test runs going on at the same time from overwriting each other's
  // capture.
  const auto path = std::filesystem::temp_directory_path() /
                    ("veltrix-rdm-tshark-" + std::to_string(::getpid()) + ".pcap");
  ASSERT_TRUE(veltrix::testing::write_pcap(path, veltrix::testing::kLinkTypeUser0, frames));

  // The order here fixes the column numbers used below, so a new field belongs at the end;
  // anywhere else it shifts every index after it.
  const char* fields[] = {"rdm.ssc",
                          "rdm.len",
                          "rdm.dst",
                          "rdm.src",
                          "rdm.tn",
                          "rdm.port_id",
                          "rdm.rt",
                          "rdm.mc",
                          "rdm.sd",
                          "rdm.cc",
                          "rdm.pid",
                          "rdm.pdl",
                          "rdm.pd.raw",
                          "rdm.pd.nack_reason.code",
                          "rdm.checksum",
                          "rdm.checksum.status",
                          "rdm.pd.ack_overflow.raw_data"};
  // The -o option maps the user link type to the rdm dissector for this run alone, without
  // touching the user's tshark settings. -n turns off name resolution, and tabs between fields
  // match the split below.
  std::string command = "tshark -n -r '" + path.string() +
                        "' -o 'uat:user_dlts:\"User 0 (DLT=147)\",\"rdm\",\"0\",\"\",\"0\",\"\"'"
                        " -T fields -E separator=/t";
  for (const char* f : fields) command += std::string(" -e ") + f;
  command += " 2>/dev/null";
  // If the command yields no output, the text is empty and the line count below fails, so a broken
  // tshark run does not pass unnoticed.
  const std::string output = veltrix::testing::command_output(command).value_or("");
  // Removed before the first assertion on the output, since a failed ASSERT leaves the test at
  // once and would leave the file behind.
  std::filesystem::remove(path);

  const auto lines = split(output, '\n');
  // At least, not exactly, as many lines as packets: text ending in a newline may split into an
  // extra empty piece.
  ASSERT_GE(lines.size(), packets.size()) << output;
  for (std::size_t i = 0; i < packets.size(); ++i) {
    const RdmPacket& p = packets[i];
    SCOPED_TRACE("packet " + std::to_string(i) + ": " + lines[i]);
    const auto col = split(lines[i], '\t');
    // Guards the fixed indices below, up to col[16], against a short row.
    ASSERT_EQ(col.size(), std::size(fields));
    // Response classes are the odd ones: 0x21 answers 0x20, and 0x31 answers 0x30.
    const bool reply = (static_cast<int>(p.command_class) & 1) != 0;
    EXPECT_EQ(number(col[0]), RdmPacket::kSubStartCode);
    EXPECT_EQ(number(col[1]), 24 + p.parameter_data.size());
    EXPECT_EQ(number(col[2], 16), p.destination.to_u48());
    EXPECT_EQ(number(col[3], 16), p.source.to_u48());
    EXPECT_EQ(number(col[4]), p.transaction_number);
    // The same byte on the wire is shown as a response type in replies and as a port ID in
    // commands, so the column to read depends on the direction.
    EXPECT_EQ(number(reply ? col[6] : col[5]), p.port_id_or_response_type);
    EXPECT_EQ(number(col[7]), p.message_count);
    EXPECT_EQ(number(col[8]), p.sub_device);
    EXPECT_EQ(number(col[9]), static_cast<unsigned>(p.command_class));
    EXPECT_EQ(number(col[10]), p.pid);
    EXPECT_EQ(number(col[11]), p.parameter_data.size());
    using veltrix::rdm::ResponseType;
    if (reply && p.response_type() == ResponseType::AckOverflow) {
      EXPECT_EQ(col[16], hex(p.parameter_data));
    } else if (p.pid >= 0x8000 && (!reply || p.response_type() == ResponseType::Ack)) {
      EXPECT_EQ(col[12], hex(p.parameter_data));  // unknown PIDs show their raw data
    }
    if (const auto nack = p.nack_reason()) {
      EXPECT_EQ(number(col[13]), nack->value());
    }
    const Bytes& f = frames[i];
    // The last two bytes of the frame are the checksum, high byte first.
    EXPECT_EQ(number(col[14]), (f[f.size() - 2] << 8) | f.back());
    EXPECT_EQ(col[15], "1") << "tshark found the checksum bad";  // 1: good
  }
}

}  // namespace packet_tshark_test
