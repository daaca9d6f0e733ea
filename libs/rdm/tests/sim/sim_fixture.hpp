#pragma once
// Shared pieces of the simulated unit tests: requests, reply readers and a
// unit with most optional features switched on.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"

namespace veltrix::rdm::sim::testing {

using Bytes = std::vector<std::uint8_t>;

inline constexpr Uid kController{0x7A70, 0x00000001};
inline constexpr std::uint16_t kManufacturer = 0x7FF1;
inline constexpr std::uint32_t kDevice = 0x42;

inline constexpr std::uint8_t kAck = 0;
inline constexpr std::uint8_t kAckTimer = 1;
inline constexpr std::uint8_t kNack = 2;
inline constexpr std::uint8_t kAckOverflow = 3;

inline Bytes text(std::string_view s) {
  return {s.begin(), s.end()};
}
inline Bytes be16(std::uint16_t v) {
  return {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}
inline Bytes be32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}
inline Bytes cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline RdmPacket request(CommandClass cc, std::uint16_t pid, Bytes data = {},
                         std::uint16_t sub_device = 0, std::uint8_t tn = 7) {
  RdmPacket p;
  p.destination = Uid{kManufacturer, kDevice};
  p.source = kController;
  p.transaction_number = tn;
  p.port_id_or_response_type = 1;
  p.sub_device = sub_device;
  p.command_class = cc;
  p.pid = pid;
  p.parameter_data = std::move(data);
  return p;
}
inline RdmPacket get(std::uint16_t pid, Bytes data = {}, std::uint16_t sub = 0) {
  return request(CommandClass::GetCommand, pid, std::move(data), sub);
}
inline RdmPacket set(std::uint16_t pid, Bytes data = {}, std::uint16_t sub = 0) {
  return request(CommandClass::SetCommand, pid, std::move(data), sub);
}

// What a reply says, in a form tables can compare: response type and data.
struct Said {
  std::uint8_t type = 0;
  Bytes data;
  friend bool operator==(const Said&, const Said&) = default;
};
inline Said ack(Bytes data = {}) {
  return {kAck, std::move(data)};
}
inline Said nack(std::uint16_t code) {
  return {kNack, be16(code)};
}
inline Said overflow(Bytes data) {
  return {kAckOverflow, std::move(data)};
}
inline Said timer(std::uint16_t time) {
  return {kAckTimer, be16(time)};
}
inline constexpr Said kSilence{0xEE, {}};

inline std::string show(const Said& s) {
  if (s == kSilence) return "silence";
  std::string out = "type " + std::to_string(s.type) + " [";
  for (std::uint8_t b : s.data) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X ", b);
    out += buf;
  }
  return out + "]";
}

// Asks the unit and reads its answer.
inline Said ask(SimDevice& unit, const RdmPacket& request) {
  auto reply = unit.respond(request);
  if (!reply) return kSilence;
  return {reply->port_id_or_response_type, reply->parameter_data};
}

// NACK codes used in the tables.
inline constexpr std::uint16_t UNKNOWN_PID = 0x0000;
inline constexpr std::uint16_t FORMAT_ERROR = 0x0001;
inline constexpr std::uint16_t WRITE_PROTECT = 0x0004;
inline constexpr std::uint16_t UNSUPPORTED_CC = 0x0005;
inline constexpr std::uint16_t OUT_OF_RANGE = 0x0006;
inline constexpr std::uint16_t SUB_DEVICE_OUT_OF_RANGE = 0x0009;
inline constexpr std::uint16_t PACKING_NOT_SUPPORTED = 0x0017;
inline constexpr std::uint16_t ERROR_IN_PACKED_LIST = 0x0018;
inline constexpr std::uint16_t ALL_CALL_SET_FAIL = 0x0020;

// A unit with most optional features on (values chosen so misplaced
// fields show).
SimDevice rich_unit();

// A channel: a sub-device with two personalities, one slot and a sensor.
SimDevice channel(std::uint16_t start_address);

}  // namespace veltrix::rdm::sim::testing
