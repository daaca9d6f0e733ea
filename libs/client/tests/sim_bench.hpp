#pragma once
// The simulated bench (the aura moving head, the dimmer and the rack) behind
// a session on a fake clock, with a handle on the simulated units so that a
// test can change one between two readings. No captures store: nothing is
// filed.

#include <memory>

#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_clock.hpp"

namespace veltrix::client::checks {

inline const rdm::Uid kAura = rdm::Uid::parse("4D50:0A1B2C3D").value();
inline const rdm::Uid kDimmer = rdm::Uid::parse("7FF1:00000042").value();
inline const rdm::Uid kRack = rdm::Uid::parse("7FF1:00000100").value();

struct SimBench {
  std::shared_ptr<testing::FakeClock> clock = std::make_shared<testing::FakeClock>();
  rdm::sim::SimResponder* responder = nullptr;  // owned by the session
  std::shared_ptr<session::Session> line;

  SimBench() {
    auto bench = std::make_unique<rdm::sim::SimResponder>(rdm::sim::bench_from(rdm::sim::SimEnv(), *clock).value());
    responder = bench.get();
    line = session::Session::with_transport_for(std::move(bench), 1, session::kSimulatedManufacturer, true,
                                                std::nullopt, clock);
    line->set_captures_dir(std::nullopt);
  }

  rdm::sim::SimDevice& unit(const rdm::Uid& uid) {
    for (auto& u : responder->units)
      if (u.uid == uid) return u;
    throw std::logic_error("no such simulated unit " + uid.to_string());
  }
};

}  // namespace veltrix::client::checks
