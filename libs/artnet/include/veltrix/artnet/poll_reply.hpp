#pragma once
// ArtPollReply: a node's answer to ArtPoll (239 bytes written, read from 207),
// and OutputPort, one of its output ports as the bench reads them.
//
//   for (const OutputPort& port : reply.outputs()) use(port.port_address, port.rdm);
//
// Wire layout (numbers big-endian unless noted):
//   10 IP (4) | 14 Port (LE) | 16 VersInfo | 18 NetSwitch | 19 SubSwitch | 20 Oem
//   22 UbeaVersion | 23 Status1 | 24 EstaMan (LE) | 26 ShortName (18) | 44 LongName (64)
//   108 NodeReport (64) | 172 NumPorts | 174 PortTypes (4) | 178 GoodInput (4)
//   182 GoodOutputA (4) | 186 SwIn (4) | 190 SwOut (4) | 194 AcnPriority | 195 SwMacro
//   196 SwRemote | 197 spare (3) | 200 Style | 201 MAC (6)
//   optional, each present when the datagram reaches its last byte:
//   207 BindIp (4) | 211 BindIndex | 212 Status2 | 213 GoodOutputB (4) | 217 Status3
//   218 DefaultRespUID (6) | 224 User | 226 RefreshRate | 228 BackgroundQueuePolicy
//   229 filler (10)

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "veltrix/rdm/pid/text/device_text.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::artnet {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using Text = rdm::pid::text::Text;
using Quad = std::array<std::uint8_t, 4>;

// One output port of a node, from its ArtPollReply.
struct OutputPort {
  bool outputting = false;  // GoodOutputA bit 7: data is being output
  bool merging = false;     // GoodOutputA bit 3
  bool merge_ltp = false;   // GoodOutputA bit 1
  bool sacn = false;        // GoodOutputA bit 0: the output takes sACN
  rdm::PortAddress port_address{};
  std::optional<bool> rdm{};          // absent without GoodOutputB; true when bit 7 is clear
  std::optional<bool> discovering{};  // absent without GoodOutputB; true when bit 5 is clear
  std::uint8_t index = 0;           // 0 to 3
  std::uint8_t protocol = 0;        // PortTypes AND 0x3F; 0 is DMX512

  friend bool operator==(const OutputPort&, const OutputPort&) = default;
};

struct ArtPollReply {
  static constexpr std::size_t kMinSize = 207;
  static constexpr std::size_t kSize = 239;

  Quad ip{};
  std::uint16_t port = 6454;
  std::uint16_t vers_info = 0;
  std::uint8_t net_switch = 0;
  std::uint8_t sub_switch = 0;
  std::uint16_t oem = 0;
  std::uint8_t ubea_version = 0;
  std::uint8_t status1 = 0;
  std::uint16_t esta_man = 0;
  Text short_name{};
  Text long_name{};
  Text node_report{};
  std::uint16_t num_ports = 0;
  Quad port_types{};
  Quad good_input{};
  Quad good_output_a{};
  Quad sw_in{};
  Quad sw_out{};
  std::uint8_t acn_priority = 0;
  std::uint8_t sw_macro = 0;
  std::uint8_t sw_remote = 0;
  std::uint8_t style = 0;
  std::array<std::uint8_t, 6> mac{};
  std::optional<Quad> bind_ip{};
  std::optional<std::uint8_t> bind_index{};
  std::optional<std::uint8_t> status2{};
  std::optional<Quad> good_output_b{};
  std::optional<std::uint8_t> status3{};
  std::optional<rdm::Uid> default_resp_uid{};
  std::optional<std::uint16_t> user{};
  std::optional<std::uint16_t> refresh_rate{};
  std::optional<std::uint8_t> background_queue_policy{};

  // Always 239 bytes; an absent optional field is written as zero bytes.
  Bytes encode() const;
  // Reads a datagram of at least 207 bytes whose header was checked.
  static ArtPollReply decode_body(ByteView datagram);

  // One entry per port k (0 to 3, in order) whose PortTypes[k] has bit 7 set.
  std::vector<OutputPort> outputs() const;

  friend bool operator==(const ArtPollReply&, const ArtPollReply&) = default;
};

// Appends a text field of `width` bytes: the text's raw bytes when it kept
// them, else its shown text, cut to width - 1 bytes and padded with zeros, so
// the field always ends in at least one zero byte.
void put_fixed_text(Bytes& out, const Text& text, std::size_t width);

}  // namespace veltrix::artnet
