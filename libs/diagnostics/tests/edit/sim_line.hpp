#pragma once
// A controller on the simulated bench line, with every exchange recorded so
// that a test can tell what was sent.

#include <memory>
#include <vector>

#include "../fake_line.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/rdm/wire/recording.hpp"
#include "veltrix/testing/fake_clock.hpp"

namespace veltrix::diagnostics::test {

inline constexpr rdm::Uid kAura{0x4D50, 0x0A1B2C3D};    // address 1, personality 2 of 3 (14, 25, 30)
inline constexpr rdm::Uid kDimmer{0x7FF1, 0x00000042};  // address 137, footprint 4, a lock
inline constexpr rdm::Uid kRack{0x7FF1, 0x00000100};    // footprint 0

struct SimLine {
  rdm::sim::SimResponder* sim;
  std::vector<rdm::wire::Exchange> tape;
  rdm::Controller controller;

  explicit SimLine(rdm::sim::SimResponder line = rdm::sim::bench())
      : SimLine(std::make_unique<rdm::sim::SimResponder>(std::move(line))) {}

  rdm::sim::SimDevice& unit(const rdm::Uid& uid) { return *sim->device_mut(uid); }

  // The SET requests on the tape, in order.
  std::vector<rdm::RdmPacket> sets() const {
    std::vector<rdm::RdmPacket> out;
    for (const auto& e : tape) {
      auto p = e.request_packet();
      if (p && p->command_class == rdm::CommandClass::SetCommand) out.push_back(*p);
    }
    return out;
  }

 private:
  explicit SimLine(std::unique_ptr<rdm::sim::SimResponder> line)
      : sim(line.get()),
        controller(std::make_unique<rdm::wire::Recording>(
                       std::move(line), [this](const rdm::wire::Exchange& e) { tape.push_back(e); }),
                   kMe, std::make_unique<testing::FakeClock>()) {}
};

}  // namespace veltrix::diagnostics::test
