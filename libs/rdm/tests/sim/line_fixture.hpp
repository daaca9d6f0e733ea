#pragma once
// A simulated line under a controller with a fake clock, for the tests of the
// bench fixtures and the line.

#include <memory>
#include <stdexcept>

#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/testing/fake_clock.hpp"

namespace veltrix::rdm::sim::testing {

inline constexpr Uid kBenchController{0x7A70, 0x00000001};
inline constexpr Uid kAura{0x4D50, 0x0A1B2C3D};
inline constexpr Uid kDimmer{0x7FF1, 0x00000042};
inline constexpr Uid kRack{0x7FF1, 0x00000100};

// A controller over `line` whose clock is a FakeClock (ACK_TIMER waits and
// discovery pacing take no real time).
struct OnLine {
  explicit OnLine(SimResponder line = bench())
      : OnLine(std::make_unique<veltrix::testing::FakeClock>(), std::move(line)) {}
  // The line the variables describe, its leave times counted on the fake clock.
  explicit OnLine(const SimEnv& env) {
    auto fake = std::make_unique<veltrix::testing::FakeClock>();
    auto line = bench_from(env, *fake);
    if (!line) throw std::runtime_error(line.error().message());
    *this = OnLine(std::move(fake), std::move(*line));
  }
  OnLine(std::unique_ptr<veltrix::testing::FakeClock> fake, SimResponder line) {
    clock = fake.get();
    // The line keeps its own clock pointer; it must be the controller's.
    SimResponder placed(*clock);
    placed.units = std::move(line.units);
    placed.discovery_pace = line.discovery_pace;
    controller = std::make_unique<Controller>(std::make_unique<SimResponder>(std::move(placed)),
                                              kBenchController, std::move(fake));
  }
  SimResponder& line() { return static_cast<SimResponder&>(controller->transport()); }
  Result<Bytes, RdmError> get(const Uid& uid, std::uint16_t pid, Bytes data = {},
                              std::uint16_t sub = 0) {
    return controller->get_sub(uid, sub, pid, data);
  }
  Result<RdmPacket, RdmError> set(const Uid& uid, std::uint16_t pid, Bytes data,
                                  std::uint16_t sub = 0) {
    return controller->request_matching(CommandClass::SetCommand, uid, sub, pid, data, false);
  }

  veltrix::testing::FakeClock* clock = nullptr;
  std::unique_ptr<Controller> controller;
};

inline std::string as_text(const Bytes& b) {
  return {b.begin(), b.end()};
}

}  // namespace veltrix::rdm::sim::testing
