// Checks the encoder against an outside decoder: packets built here are
// written into a pcap and dissected by tshark, whose reading of every header
// field must agree with what was encoded. Skipped where tshark is absent.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "veltrix/rdm/packet.hpp"
#include "veltrix/testing/pcap.hpp"

namespace {

using veltrix::rdm::CommandClass;
using veltrix::rdm::RdmPacket;
using veltrix::rdm::Uid;
using Bytes = std::vector<std::uint8_t>;

std::vector<std::string> split(const std::string& line, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(line);
  while (std::getline(in, part, sep)) parts.push_back(part);
  if (!line.empty() && line.back() == sep) parts.emplace_back();
  return parts;
}

std::uint64_t number(const std::string& text, int base = 0) {
  return std::strtoull(text.c_str(), nullptr, base);
}

std::string hex(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (auto b : bytes) out += {kDigits[b >> 4], kDigits[b & 0xF]};
  return out;
}

TEST(RdmPacketTshark, TsharkReadsWhatWasEncoded) {
  if (!veltrix::testing::have_tshark()) {
    GTEST_SKIP() << "tshark is not installed (scripts/setup installs it)";
  }
  const Uid controller{0x7FF1, 0x00000001};
  const Uid unit{0x0001, 0x00000002};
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
  const std::vector<RdmPacket> packets = {
      packet(CommandClass::GetCommand, 0x0060, {}, 1, false),
      packet(CommandClass::GetCommandResponse, 0x8123, {0x01, 0x02, 0xAB, 0xFF}, 0, true),
      packet(CommandClass::GetCommandResponse, 0x8001, Bytes(231, 0xEE), 3, true),
      packet(CommandClass::GetCommandResponse, 0x0060, {0x00, 0x05}, 2, true),
      packet(CommandClass::SetCommand, 0x8002, {0x00, 0x01}, 4, false),
      packet(CommandClass::SetCommandResponse, 0x00F0, {}, 0, true),
      packet(CommandClass::DiscoveryCommand, 0x0002, {}, 1, false),
  };

  std::vector<Bytes> messages;
  for (const auto& p : packets) {
    auto bytes = p.encode();
    ASSERT_TRUE(bytes);
    messages.push_back(std::move(*bytes));
  }
  const auto path = std::filesystem::temp_directory_path() /
                    ("veltrix-rdm-tshark-" + std::to_string(::getpid()) + ".pcap");
  veltrix::testing::write_rdm_pcap(path, messages);

  const std::vector<std::string> fields = {"rdm.ssc",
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
  const std::string output = veltrix::testing::tshark_rdm_fields(path, fields);
  std::filesystem::remove(path);

  const auto lines = split(output, '\n');
  ASSERT_GE(lines.size(), packets.size()) << output;
  for (std::size_t i = 0; i < packets.size(); ++i) {
    const RdmPacket& p = packets[i];
    SCOPED_TRACE("packet " + std::to_string(i) + ": " + lines[i]);
    const auto col = split(lines[i], '\t');
    ASSERT_EQ(col.size(), fields.size());
    const bool reply = (static_cast<int>(p.command_class) & 1) != 0;
    EXPECT_EQ(number(col[0]), RdmPacket::kSubStartCode);
    EXPECT_EQ(number(col[1]), 24 + p.parameter_data.size());
    EXPECT_EQ(number(col[2], 16), p.destination.to_u48());
    EXPECT_EQ(number(col[3], 16), p.source.to_u48());
    EXPECT_EQ(number(col[4]), p.transaction_number);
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
    const Bytes& f = messages[i];
    EXPECT_EQ(number(col[14]), (f[f.size() - 2] << 8) | f.back());
    EXPECT_EQ(col[15], "1") << "tshark found the checksum bad";  // 1: good
  }
}

}  // namespace
