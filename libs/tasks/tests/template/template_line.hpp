#pragma once
// A controller on a simulated line whose replies a test may rewrite or drop,
// with every request recorded so that a test can tell what was sent.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "fake_line.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/testing/fake_clock.hpp"

namespace veltrix::test {

// Rewrites the simulated line's replies: `edit` sees each request with its
// reply and may change the reply or make it none (silence).
class EditedLine final : public rdm::RdmTransport {
 public:
  using Edit = std::function<void(const rdm::RdmPacket& request,
                                  std::optional<rdm::RdmPacket>& reply)>;

  EditedLine(rdm::sim::SimResponder& sim, std::vector<rdm::RdmPacket>& sent, Edit& edit)
      : sim_(sim), sent_(sent), edit_(edit) {}

  Result<rdm::MaybeReply, rdm::TransportError> send_request(rdm::ByteView request) override {
    auto reply = sim_.send_request(request);
    auto asked = rdm::RdmPacket::decode(request);
    if (!reply || !asked) return reply;
    sent_.push_back(*asked);
    if (!edit_) return reply;
    std::optional<rdm::RdmPacket> packet;
    if (*reply) packet = rdm::RdmPacket::decode(**reply).value();
    edit_(*asked, packet);
    if (!packet) return rdm::MaybeReply{};
    return rdm::MaybeReply{packet->encode().value()};
  }
  Result<rdm::PatientReply, rdm::TransportError> send_request_patiently(
      rdm::ByteView request, rdm::Duration patience) override {
    return sim_.send_request_patiently(request, patience);
  }
  Result<rdm::MaybeReply, rdm::TransportError> send_discovery(rdm::ByteView request) override {
    return sim_.send_discovery(request);
  }
  bool can_send_dmx() override { return true; }
  Status<rdm::TransportError> send_dmx(const rdm::DmxFrame& frame) override {
    return sim_.send_dmx(frame);
  }
  void stop_dmx() override { sim_.stop_dmx(); }
  bool stop_ends_output() override { return sim_.stop_ends_output(); }
  std::optional<rdm::DmxFrame> held_dmx() override { return sim_.held_dmx(); }

 private:
  rdm::sim::SimResponder& sim_;
  std::vector<rdm::RdmPacket>& sent_;
  Edit& edit_;
};

struct TemplateLine {
  rdm::sim::SimResponder sim;
  std::vector<rdm::RdmPacket> sent;  // every request, in order
  EditedLine::Edit edit;
  rdm::Controller controller;

  explicit TemplateLine(rdm::sim::SimResponder line)
      : sim(std::move(line)),
        controller(std::make_unique<EditedLine>(sim, sent, edit), kMe,
                   std::make_unique<testing::FakeClock>()) {}

  rdm::sim::SimDevice& unit(const rdm::Uid& uid) { return *sim.device_mut(uid); }

  // The requests of one command class, in order.
  std::vector<rdm::RdmPacket> of(rdm::CommandClass command_class) const {
    std::vector<rdm::RdmPacket> out;
    for (const auto& p : sent)
      if (p.command_class == command_class) out.push_back(p);
    return out;
  }
};

}  // namespace veltrix::test
