#pragma once
// The simulated bench line (aura, dimmer, rack) behind a controller on a fake
// clock: units read as a snapshot reads them.

#include <memory>
#include <utility>

#include "bench_uids.hpp"
#include "fake_line.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"

namespace veltrix::test {

struct Bench {
  rdm::sim::SimResponder* sim;
  rdm::Controller controller;

  Bench() : Bench(rdm::sim::bench()) {}
  explicit Bench(rdm::sim::SimResponder line)
      : Bench(std::make_unique<rdm::sim::SimResponder>(std::move(line))) {}

 private:
  explicit Bench(std::unique_ptr<rdm::sim::SimResponder> line)
      : sim(line.get()),
        controller(std::move(line), kMe, std::make_unique<testing::FakeClock>()) {}
};

}  // namespace veltrix::test
