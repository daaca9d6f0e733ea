#pragma once
// Shared pieces of the protocol core's tests: the usual controller and unit
// UIDs, a controller on a fake line, and the plain GET and
// ACK packets the wire tests record and replay.

#include <cstdint>
#include <string>
#include <utility>

#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/testing/fake_line.hpp"

namespace veltrix::rdm::test_support {

inline constexpr Uid kMe = testing::kFakeController;  // the controller
inline constexpr Uid kUnit{0x7FF1, 0x00000001};  // the unit it talks to

// A controller (kMe) on a fake line with a fake clock.
using FakeLine = testing::FakeLine;

// Device text as parameter data.
inline Bytes text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// A GET DEVICE_INFO through port 1.
inline RdmPacket device_info_get(const Uid& to, std::uint8_t tn, Bytes data = {},
                                 std::uint16_t sub_device = 0, const Uid& from = kMe) {
  RdmPacket p;
  p.destination = to;
  p.source = from;
  p.transaction_number = tn;
  p.port_id_or_response_type = 1;
  p.sub_device = sub_device;
  p.pid = pid::kDeviceInfo;
  p.parameter_data = std::move(data);
  return p;
}

// The ACK answering `request` with `data`.
inline RdmPacket answer_to(const RdmPacket& request, Bytes data) {
  RdmPacket p = request;
  std::swap(p.source, p.destination);
  p.port_id_or_response_type = 0;
  p.command_class = static_cast<CommandClass>(static_cast<std::uint8_t>(request.command_class) + 1);
  p.parameter_data = std::move(data);
  return p;
}

}  // namespace veltrix::rdm::test_support
