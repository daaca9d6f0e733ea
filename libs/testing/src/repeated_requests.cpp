/*
 * Records requests that were sent again without a reason. Two requests are the same when
 * destination, sub-device, command class, PID and data all match, so a new transaction number does
 * not hide a repeat.
 */
#include "veltrix/testing/repeated_requests.hpp"

#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::testing {

void RepeatedRequests::watch(rdm::ByteView request, const std::optional<rdm::Bytes>& reply) {
  auto sent = rdm::RdmPacket::decode(request);
  if (!sent) return;
  std::optional<rdm::RdmPacket> heard;
  if (reply) {
    // A reply that cannot be decoded counts as no reply.
    if (auto decoded = rdm::RdmPacket::decode(*reply)) heard = std::move(*decoded);
  }
  watch(*sent, heard);
}

void RepeatedRequests::watch(const rdm::RdmPacket& request,
                             const std::optional<rdm::RdmPacket>& reply) {
  ++watched_;
  const bool again = !seen_.emplace(request.destination, request.sub_device, request.command_class,
                                    request.pid, request.parameter_data)
                          .second;
  // follow_up_ still describes the previous request's reply here, so this test must come before
  // the update below.
  if (again && !follow_up_ && request.pid != rdm::pid::kQueuedMessage) repeated_.push_back(request);
  const auto type = reply ? std::optional(reply->response_type()) : std::nullopt;
  follow_up_ = type == rdm::ResponseType::AckTimer || type == rdm::ResponseType::AckTimerHiRes ||
               type == rdm::ResponseType::AckOverflow;
}

}  // namespace veltrix::testing
