#pragma once
// The simulated line behind a transport that counts the RDM messages sent to
// it and lets a benchmark watch each request with its reply.

#include <functional>
#include <optional>
#include <utility>

#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/rdm/transport.hpp"

namespace veltrix::bench {

class CountingLine final : public rdm::RdmTransport {
 public:
  explicit CountingLine(rdm::sim::SimResponder line) : line_(std::move(line)) {}

  // Every RDM message sent (requests and discovery).
  std::size_t messages = 0;
  // Called with each request and the reply it got, if any (discovery aside).
  std::function<void(rdm::ByteView request, const std::optional<rdm::Bytes>& reply)> watch;

  Result<rdm::MaybeReply, rdm::TransportError> send_request(rdm::ByteView r) override {
    ++messages;
    auto reply = line_.send_request(r);
    if (watch) watch(r, reply ? *reply : std::nullopt);
    return reply;
  }
  Result<rdm::PatientReply, rdm::TransportError> send_request_patiently(
      rdm::ByteView r, rdm::Duration p) override {
    ++messages;
    auto reply = line_.send_request_patiently(r, p);
    if (watch) {
      std::optional<rdm::Bytes> heard;
      if (reply && reply->outcome != rdm::PatientReply::Outcome::None) heard = reply->reply;
      watch(r, heard);
    }
    return reply;
  }
  Result<rdm::MaybeReply, rdm::TransportError> send_discovery(rdm::ByteView r) override {
    ++messages;
    return line_.send_discovery(r);
  }
  bool can_send_dmx() override { return true; }
  Status<rdm::TransportError> send_dmx(const rdm::DmxFrame& f) override {
    return line_.send_dmx(f);
  }
  void stop_dmx() override { line_.stop_dmx(); }
  bool stop_ends_output() override { return false; }
  std::optional<rdm::DmxFrame> held_dmx() override { return line_.held_dmx(); }
  std::optional<rdm::Duration> last_round_trip() override { return line_.last_round_trip(); }

 private:
  rdm::sim::SimResponder line_;
};

}  // namespace veltrix::bench
