#pragma once
// Simulated units behind a fake line on a simulated session (so the sample
// model files are loaded). A test may answer a request itself first
// (`intercept`: a reply, silence, or none to let the unit answer) and reads
// what was sent from the fake. `wrap` may put the fake inside a transport of
// the test's own.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "veltrix/rdm/sim/sim_device.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/fake_transport.hpp"

namespace veltrix::session::checks {

struct SimUnits {
  using Intercept = std::function<std::optional<std::optional<rdm::Bytes>>(const rdm::RdmPacket&)>;
  std::shared_ptr<std::map<rdm::Uid, rdm::sim::SimDevice>> units =
      std::make_shared<std::map<rdm::Uid, rdm::sim::SimDevice>>();
  std::shared_ptr<Intercept> intercept = std::make_shared<Intercept>();
  testing::FakeTransport* fake = nullptr;
  std::shared_ptr<testing::FakeClock> clock = std::make_shared<testing::FakeClock>();
  std::shared_ptr<Session> line;

  using Wrap = std::function<std::unique_ptr<rdm::RdmTransport>(std::unique_ptr<testing::FakeTransport>)>;

  explicit SimUnits(std::vector<rdm::sim::SimDevice> devices, const Wrap& wrap = {}) {
    for (auto& d : devices) {
      const rdm::Uid uid = d.uid;
      units->emplace(uid, std::move(d));
    }
    auto transport = std::make_unique<testing::FakeTransport>();
    fake = transport.get();
    transport->otherwise(testing::Answer::custom_or_silence(
        [units = units, intercept = intercept](const rdm::RdmPacket& request) -> std::optional<rdm::Bytes> {
          if (*intercept)
            if (auto own = (*intercept)(request)) return *own;
          auto it = units->find(request.destination);
          if (it == units->end()) return std::nullopt;
          auto reply = it->second.respond(request);
          if (!reply) return std::nullopt;
          return *reply->encode();
        }));
    std::unique_ptr<rdm::RdmTransport> on_line;
    if (wrap) on_line = wrap(std::move(transport));
    else on_line = std::move(transport);
    line = Session::with_transport_for(std::move(on_line), 1, kSimulatedManufacturer, true, std::nullopt, clock);
  }
  rdm::sim::SimDevice& unit(const char* uid) { return units->at(rdm::Uid::parse(uid).value()); }

  // A reply to `request` with this response type and data.
  static rdm::Bytes reply(const rdm::RdmPacket& request, std::uint8_t type, rdm::Bytes data) {
    rdm::RdmPacket out = request;
    std::swap(out.destination, out.source);
    out.command_class = request.command_class == rdm::CommandClass::SetCommand
                            ? rdm::CommandClass::SetCommandResponse
                            : rdm::CommandClass::GetCommandResponse;
    out.port_id_or_response_type = type;
    out.parameter_data = std::move(data);
    return out.encode().value();
  }
  // The parameter data of every request of `pid` with that command class, in order.
  std::vector<rdm::Bytes> sent(std::uint16_t pid, rdm::CommandClass cc) const {
    std::vector<rdm::Bytes> out;
    for (const auto& p : fake->sent_packets())
      if (p.pid == pid && p.command_class == cc) out.push_back(p.parameter_data);
    return out;
  }
};

}  // namespace veltrix::session::checks
