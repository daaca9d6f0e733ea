#pragma once
// RepeatedRequests: watches the requests a line is sent, each with the reply it
// got, and keeps those sent again unchanged (same class, unit, sub-device, PID
// and data). Not counted: the request after an ACK_TIMER or an ACK_OVERFLOW
// part, which a controller repeats on purpose, and QUEUED_MESSAGE, whose every
// asking drains one more message from the unit's queue.
//
//   RepeatedRequests repeats;
//   line.watch = [&](ByteView request, const std::optional<Bytes>& reply) {
//     repeats.watch(request, reply);
//   };
//   EXPECT_TRUE(repeats.repeated().empty());

#include <cstdint>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/transport.hpp"

namespace veltrix::testing {

class RepeatedRequests {
 public:
  // Notes one request and its reply (none for silence); undecodable ones are skipped.
  void watch(rdm::ByteView request, const std::optional<rdm::Bytes>& reply);
  void watch(const rdm::RdmPacket& request, const std::optional<rdm::RdmPacket>& reply);

  // The requests sent again unchanged, in the order sent.
  const std::vector<rdm::RdmPacket>& repeated() const { return repeated_; }
  // How many requests were watched.
  std::size_t watched() const { return watched_; }

 private:
  std::set<std::tuple<rdm::Uid, std::uint16_t, rdm::CommandClass, std::uint16_t, rdm::Bytes>>
      seen_;
  std::vector<rdm::RdmPacket> repeated_;
  std::size_t watched_ = 0;
  bool follow_up_ = false;
};

}  // namespace veltrix::testing
