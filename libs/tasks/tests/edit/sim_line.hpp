#pragma once
// A controller on the simulated bench line, with every exchange recorded so
// that a test can tell what was sent.

#include <memory>
#include <vector>

#include "bench_uids.hpp"
#include "fake_line.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/rdm/wire/recording.hpp"
#include "veltrix/testing/fake_clock.hpp"

namespace veltrix::test {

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

}  // namespace veltrix::test
